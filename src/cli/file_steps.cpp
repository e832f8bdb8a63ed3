// SPDX-License-Identifier: GPL-3.0-or-later
// Steps that read and write phonebook files and address book (contacts) files.
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "addressbook/source_address.hpp"
#include "cli/session.hpp"
#include "cli/step_table.hpp"
#include "core/contacts_export.hpp"
#include "core/contacts_import.hpp"
#include "core/phone_history.hpp"
#include "core/phonebook_file.hpp"

namespace quillet::cli {
namespace {

// Steps that move the session's grid to and from files. Load and import fill s.grid, save and
// export read it, so a later step of the same run works on what an earlier one left there. The
// functions are reached through the kSteps table, which FileSteps hands out, and Session::RunOne
// calls them. They report their own failures by throwing, which RunOne turns into an error line
// and a failed step; an import from an address book passes on that function's result instead.
bool Load(Session& s, const Step& step) {
    // Read as a phonebook file, a contacts file gives 0 entries and a later push wipes the
    // telephone: it fails here, before the grid changes.
    if (ContactsFormatForPath(step.argument)) {
        throw std::runtime_error(step.argument +
                                 " is a contacts file, not a phonebook file: read it with "
                                 "import (quillet-cli import " +
                                 step.argument + ")");
    }
    const PhonebookFileCounts counts = LoadPhonebookFile(
        s.grid, step.argument, {}, CharsetOfPhonebookFile(HistoryRoot(), step.argument));
    s.ctx.log(LoadedLogLine(counts, step.argument));
    // fromUtf16 is looked at only inside this test: a UTF-16 file is named as such when both flags
    // are set, and fromUtf8 alone gives "is UTF-8".
    if (counts.fromUtf8) {
        s.ctx.log(step.argument + (counts.fromUtf16 ? " is UTF-16" : " is UTF-8") +
                  ": its text was put into the telephone's character set");
    }
    // Replaced bytes do not fail the step: the "?" stays in the grid, and a later save writes it.
    if (counts.replacedBytes > 0) {
        s.ctx.log(step.argument + ": " + std::to_string(counts.replacedBytes) +
                  " bytes are not UTF-8 and are now \"?\"");
    }
    return true;
}

bool Save(Session& s, const Step& step) {
    // The save runs first, as the argument of the log line, so a save that throws leaves no line
    // saying it was done.
    s.ctx.log(SavedLogLine(SavePhonebookFile(s.grid, step.argument), step.argument));
    return true;
}

bool Import(Session& s, const Step& step) {
    // Tested first, because past this line the argument is taken as a file name.
    if (IsSourceAddress(step.argument)) return ImportFromAddressBook(s, step);
    // Numbers() is nullptr in a run without a number profile, and is passed on as such.
    ImportContactsFile(s.grid, step.argument, s.ctx.log, {s.settings.language}, s.Numbers());
    return true;
}

// The format the file's extension names; "-" is CSV on standard output.
ContactsFormat ExportFormat(const std::string& fileName) {
    // "-" has no extension to look up, so it is settled before the lookup.
    if (fileName == "-") return ContactsFormat::Csv;
    if (const auto format = ContactsFormatForPath(fileName)) return *format;
    throw std::runtime_error("Cannot export to " + fileName +
                             ": the name must end in .csv, .vcf or .vcard");
}

bool Export(Session& s, const Step& step) {
    // The format is settled before any output, so a name with another extension throws with
    // nothing written.
    const ContactsFormat format = ExportFormat(step.argument);
    if (step.argument != "-") {
        ExportContacts(s.grid, step.argument, format, s.ctx.log);
        return true;
    }
    // Plain UTF-8 for terminals and pipes: the byte order mark is for spreadsheet programs
    // opening a file.
    std::string text = ContactsFileText(s.grid, format);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    // Cleared so that a value found after a failed write does not stem from an earlier call.
    errno = 0;
    s.out << text;
    // Buffered text may meet a full disk or closed pipe only when flushed, so the stream is tested
    // after this.
    s.out.flush();
    if (!s.out) {
        std::string error = "Cannot write to standard output";
        // With ENOSPC on Linux the line reads "Cannot write to standard output. No space left on
        // device"; with errno still 0 no cause is added.
        if (errno != 0) error += ". " + std::error_code(errno, std::generic_category()).message();
        throw std::runtime_error(error);
    }
    return true;
}

// onTelephone stays nullptr in these entries, so Session::Run does not treat an argument starting
// with "@" as an address list here.
constexpr StepDefinition kSteps[] = {
    {"load", ArgumentKind::Text,
     "  load FILE       load a .qlf phonebook file (contacts files: import)\n"
     "                    quillet-cli load backup.qlf print\n",
     Load},
    {"save", ArgumentKind::Text,
     "  save FILE       save the directory to a .qlf file\n"
     "                    quillet-cli fetch 10.0.0.5 save backup.qlf\n",
     Save},
    {"import", ArgumentKind::Text,
     "  import FILE     replace the directory with the contacts of a .vcf or .csv file\n"
     "                    quillet-cli import contacts.vcf push 10.0.0.5\n"
     "  import URL      the same with the contacts of an address book (CardDAV or\n"
     "                  LDAP), in name order\n"
     "                    quillet-cli import ldap://ldap.example.org/dc=example,dc=org\n",
     Import},
    {"export", ArgumentKind::Text,
     "  export FILE     write the entries as contacts: .csv or .vcf by the name;\n"
     "                  \"-\" writes CSV to standard output\n"
     "                    quillet-cli fetch 10.0.0.5 export -\n",
     Export},
};

}  // namespace

std::span<const StepDefinition> FileSteps() { return kSteps; }

}  // namespace quillet::cli
