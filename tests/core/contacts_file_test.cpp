// SPDX-License-Identifier: GPL-3.0-or-later
// Contacts files read in bounded memory: the binary properties of vCards left out as they are
// read, and the bounds of a contacts file.
#include "core/contacts_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/regular_file.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

// Feeds text to the filter in pieces of size bytes (the whole at once for 0).
std::string Filtered(std::string_view text, std::size_t size = 0) {
    std::string out;
    BinaryPropertyFilter filter(out);
    if (size == 0) size = text.size();
    for (std::size_t at = 0; at < text.size(); at += size) filter.Feed(text.substr(at, size));
    return out;
}

TEST(BinaryPropertyFilter, LeavesOutPhotosLogosSoundsAndKeysWithTheirFoldedLines) {
    const struct {
        const char* label;
        std::string in;
        std::string out;
    } cases[] = {
        {"vCard 3.0, folded base64",
         "BEGIN:VCARD\r\nFN:Jan\r\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\r\n SkZJRg\r\n AAAA\r\n"
         "TEL;TYPE=CELL:0612\r\nEND:VCARD\r\n",
         "BEGIN:VCARD\r\nFN:Jan\r\nTEL;TYPE=CELL:0612\r\nEND:VCARD\r\n"},
        {"vCard 4.0 data URI, a group, any case, LF",
         "FN:Jan\nitem1.photo:data:image/jpeg;base64,/9j/\n\tAAAA\nLOGO:x\nsound;x=y:z\n"
         "Key:k\nTEL:1\n",
         "FN:Jan\nTEL:1\n"},
        {"vCard 2.1 base64 ends at an empty line",
         "FN:Jan\r\nPHOTO;ENCODING=BASE64;JPEG:\r\n    /9j/4AAQ\r\n    SkZJRg\r\n\r\nTEL:1\r\n",
         "FN:Jan\r\n\r\nTEL:1\r\n"},
        {"names that only begin like them stay",
         "PHOTOGRAPHER:a\rX-PHOTO:b\rKEYS:c\rNOTE:PHOTO:d\r",
         "PHOTOGRAPHER:a\rX-PHOTO:b\rKEYS:c\rNOTE:PHOTO:d\r"},
        {"a quoted-printable soft break keeps the next line",
         "NOTE;ENCODING=QUOTED-PRINTABLE:abc=\r\nPHOTO:not a photo\r\nPHOTO:a photo\r\nFN:x\r\n",
         "NOTE;ENCODING=QUOTED-PRINTABLE:abc=\r\nPHOTO:not a photo\r\nFN:x\r\n"},
        {"a head without a colon", "PHOTO\r\nFN:x", "FN:x"},
        {"a Japanese name's reading is no sound",
         "SOUND;X-IRMC-N;CHARSET=UTF-8:a;b;;;\r\nSOUND;TYPE=WAVE:x\r\nFN:x\r\n",
         "SOUND;X-IRMC-N;CHARSET=UTF-8:a;b;;;\r\nFN:x\r\n"},
        {"UTF-16 passes whole", std::string("\xFF\xFEP\0H\0", 6) + "PHOTO:x\r\n",
         std::string("\xFF\xFEP\0H\0", 6) + "PHOTO:x\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Filtered(c.in), c.out);
        // Wherever the pieces break, also inside a CR LF or a head, the result is the same (the
        // byte-order mark comes in the first piece).
        for (std::size_t size = 1; size <= c.in.size(); ++size) {
            if (c.in.starts_with('\xFF') && size < 2) continue;
            ASSERT_EQ(Filtered(c.in, size), c.out) << "pieces of " << size;
        }
    }
}

class ContactsFile : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.File(name);
        test::WriteFileBytes(path, bytes);
        return path;
    }
    // A file of size bytes that takes no room on disk.
    std::string Sparse(const std::string& name, std::uintmax_t size) {
        const std::string path = Write(name, "");
        std::filesystem::resize_file(path, size);
        return path;
    }
    std::string ErrorOf(const std::string& path) {
        try {
            ReadContactsFile(path);
        } catch (const FileError& e) {
            return e.what();
        }
        return "";
    }
    test::TempDir dir_;
};

TEST_F(ContactsFile, TakesItsFormatFromTheNameElseFromItsFirstBytes) {
    const std::string card = "BEGIN:VCARD\r\nFN:Jan\r\nPHOTO:xyz\r\nTEL:1\r\nEND:VCARD\r\n";
    const std::string late = std::string(4096 - 11, ' ') + card;  // "BEGIN:VCARD" ends at 4096
    const struct {
        const char* name;
        std::string bytes;
        ContactsFormat format;
    } cases[] = {
        {"a.vcf", card, ContactsFormat::VCard},
        {"a.csv", card, ContactsFormat::Csv},
        {"a.txt", card, ContactsFormat::VCard},
        {"b.txt", late, ContactsFormat::VCard},
        {"c.txt", " " + late, ContactsFormat::Csv},
        {"d.txt", "Name,Phone\r\nJan,1\r\n", ContactsFormat::Csv},
        {"e.txt", "", ContactsFormat::Csv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ContactsFileText file = ReadContactsFile(Write(c.name, c.bytes));
        EXPECT_EQ(file.format, c.format);
        std::string expected = c.bytes;
        if (c.format == ContactsFormat::VCard) expected.erase(expected.find("PHOTO:"), 11);
        EXPECT_EQ(file.bytes, expected);
    }
}

TEST_F(ContactsFile, BoundsTheFileAndWhatIsKeptOfIt) {
    const std::string prefix = "Cannot open file \"";
    // The file's bound is checked before anything is read.
    EXPECT_EQ(ErrorOf(Sparse("groot.vcf", kMaxContactsFileBytes + 1)),
              prefix + dir_.File("groot.vcf") + "\". File too large (over 4096 MiB)");
    // What is kept: a CSV file whole, a vCard file without its photos.
    EXPECT_EQ(ErrorOf(Sparse("breed.csv", kMaxContactsTextBytes + 1)),
              prefix + dir_.File("breed.csv") + "\". File too large (over 64 MiB)");
    EXPECT_EQ(
        ErrorOf(Sparse("breed.vcf", kMaxContactsTextBytes + 1)),
        prefix + dir_.File("breed.vcf") + "\". File too large (over 64 MiB, without its photos)");
    EXPECT_EQ(ReadContactsFile(Sparse("net.csv", kMaxContactsTextBytes)).bytes.size(),
              kMaxContactsTextBytes);
}

TEST_F(ContactsFile, AVCardFileFarOverTheTextBoundIsReadWhenItsPhotosAreWhatMakeItLarge) {
    // 70 MiB, past the bound of what is kept, of which the two cards keep a few bytes.
    const std::string line = " " + std::string(74, 'A') + "\r\n";
    std::string photo = "PHOTO;ENCODING=b;TYPE=JPEG:";
    photo.reserve(std::size_t{71} << 20);
    while (photo.size() < (std::size_t{70} << 20)) photo += line;
    const std::string path =
        Write("foto.vcf", "BEGIN:VCARD\r\nFN:Jan\r\n" + photo + "TEL:1\r\nEND:VCARD\r\n" +
                              "BEGIN:VCARD\r\nFN:Piet\r\nTEL:2\r\nEND:VCARD\r\n");
    photo.clear();
    PhonebookGrid grid;
    const ImportReport report = ImportContactsFile(grid, path, {});
    EXPECT_EQ(report.contacts, 2);
    EXPECT_EQ(grid.Cell(1, 1), "Jan");
    EXPECT_EQ(grid.Cell(2, 1), "1");
    EXPECT_EQ(grid.Cell(1, 2), "Piet");
}

}  // namespace
}  // namespace quillet
