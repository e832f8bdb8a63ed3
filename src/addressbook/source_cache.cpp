// SPDX-License-Identifier: GPL-3.0-or-later
// The file: a first line naming the format, then one record a line: a tag and fields, each field
// written as its length in bytes, ":" and the bytes, so that any byte may stand in a field.
// Records: "entries" (count, category; one for each category filter), "book" (URL, sync token),
// "card" (href, ETag) of the last book, "contact" (name, number of categories, the categories, then
// a kind letter and a number for each number) of the last card.
#include "addressbook/source_cache.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "addressbook/source_address.hpp"
#include "core/data_folder.hpp"
#include "core/regular_file.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

constexpr std::string_view kFirstLine = "quillet address book cache 2\n";
constexpr std::string_view kKindLetters = "MWHO";  // NumberKind in its order

void AddField(std::string& out, std::string_view field) {
    out += ' ';
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

// Reads records; any malformed byte makes the whole text unreadable.
class RecordReader {
public:
    explicit RecordReader(std::string_view text) : text_(text) {}

    // The next record's tag and fields; nullopt at the end or on malformed text (failed()).
    std::optional<std::vector<std::string_view>> Next() {
        if (pos_ >= text_.size()) return std::nullopt;
        const size_t tagEnd = text_.find_first_of(" \n", pos_);
        if (tagEnd == std::string_view::npos) return Fail();
        std::vector<std::string_view> record{text_.substr(pos_, tagEnd - pos_)};
        pos_ = tagEnd;
        while (pos_ < text_.size() && text_[pos_] == ' ') {
            std::size_t length = 0;
            const char* begin = text_.data() + pos_ + 1;
            const auto [end, ec] = std::from_chars(begin, text_.data() + text_.size(), length);
            const size_t colon = static_cast<size_t>(end - text_.data());
            if (ec != std::errc() || colon >= text_.size() || text_[colon] != ':' ||
                length > text_.size() - colon - 1) {
                return Fail();
            }
            record.push_back(text_.substr(colon + 1, length));
            pos_ = colon + 1 + length;
        }
        if (pos_ >= text_.size() || text_[pos_] != '\n') return Fail();
        ++pos_;
        return record;
    }
    bool failed() const { return failed_; }

private:
    std::nullopt_t Fail() {
        failed_ = true;
        return std::nullopt;
    }
    std::string_view text_;
    size_t pos_ = 0;
    bool failed_ = false;
};

void AddContact(std::string& out, const Contact& contact) {
    out += "contact";
    AddField(out, contact.name);
    AddField(out, std::to_string(contact.categories.size()));
    for (const std::string& category : contact.categories) AddField(out, category);
    for (const ContactNumber& number : contact.numbers) {
        AddField(out, kKindLetters.substr(static_cast<size_t>(number.kind), 1));
        AddField(out, number.text);
    }
    out += '\n';
}

// A "contact" record's fields after its tag; nullopt when they do not make one.
std::optional<Contact> ReadContact(const std::vector<std::string_view>& record) {
    size_t categories = 0;
    if (record.size() < 3 ||
        std::from_chars(record[2].data(), record[2].data() + record[2].size(), categories).ec !=
            std::errc() ||
        categories > record.size() - 3 || (record.size() - 3 - categories) % 2 != 0) {
        return std::nullopt;
    }
    Contact contact{std::string(record[1]), {}};
    for (size_t i = 3; i < 3 + categories; ++i) contact.categories.emplace_back(record[i]);
    for (size_t i = 3 + categories; i < record.size(); i += 2) {
        const size_t kind = kKindLetters.find(record[i]);
        if (record[i].size() != 1 || kind == std::string_view::npos) return std::nullopt;
        contact.numbers.push_back({std::string(record[i + 1]), static_cast<NumberKind>(kind)});
    }
    return contact;
}

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

std::string CategoryKey(std::string_view category) { return AsciiLower(category); }

std::string DefaultCacheFolder() { return UserCacheFolder(); }

std::string SourceCacheFile(const std::string& folder, const std::string& sourceKey) {
    char name[40];
    std::snprintf(name, sizeof name, "addressbook-%016llx.cache",
                  static_cast<unsigned long long>(Fnv1a(sourceKey)));
    return folder + "/" + name;
}

std::string SourceCacheText(const SourceCache& cache) {
    std::string out(kFirstLine);
    for (const auto& [category, entries] : cache.entries) {
        out += "entries";
        AddField(out, std::to_string(entries));
        AddField(out, category);
        out += '\n';
    }
    for (const auto& [url, book] : cache.books) {
        out += "book";
        AddField(out, url);
        AddField(out, book.syncToken);
        out += '\n';
        for (const auto& [href, card] : book.cards) {
            out += "card";
            AddField(out, href);
            AddField(out, card.etag);
            out += '\n';
            for (const Contact& contact : card.contacts) AddContact(out, contact);
        }
    }
    return out;
}

std::optional<SourceCache> ParseSourceCache(std::string_view text) {
    if (!text.starts_with(kFirstLine)) return std::nullopt;
    RecordReader reader(text.substr(kFirstLine.size()));
    SourceCache cache;
    CachedBook* book = nullptr;
    CachedCard* card = nullptr;
    while (auto record = reader.Next()) {
        const auto& r = *record;
        if (r[0] == "entries" && r.size() == 3) {
            int entries = -1;
            const auto [end, ec] = std::from_chars(r[1].data(), r[1].data() + r[1].size(), entries);
            if (ec != std::errc() || end != r[1].data() + r[1].size() || entries < 0)
                return std::nullopt;
            cache.entries[CategoryKey(r[2])] = entries;
        } else if (r[0] == "book" && r.size() == 3) {
            book = &cache.books[std::string(r[1])];
            book->syncToken = r[2];
            card = nullptr;
        } else if (r[0] == "card" && r.size() == 3 && book) {
            // Written in the map's order: each card goes in at the end without a search.
            card = &book->cards.try_emplace(book->cards.end(), std::string(r[1]))->second;
            card->etag = r[2];
        } else if (r[0] == "contact" && card) {
            std::optional<Contact> contact = ReadContact(r);
            if (!contact) return std::nullopt;
            card->contacts.push_back(std::move(*contact));
        } else {
            return std::nullopt;
        }
    }
    if (reader.failed()) return std::nullopt;
    return cache;
}

namespace {

// A UTF-8 file name as a path (on Windows a std::string would be taken as the ANSI code page).
std::filesystem::path PathOf(const std::string& file) {
    return std::filesystem::path(std::u8string(file.begin(), file.end()));
}

}  // namespace

SourceCache ReadSourceCache(const std::string& file) {
    std::error_code error;
    if (!std::filesystem::exists(PathOf(file), error)) return {};
    // A cache that cannot be read or parsed is no empty cache: the run would fetch everything
    // with the shrink brake off, and the small count would replace the one it guards.
    const auto unreadable = [&file](const std::string& why) {
        return AddressBookError("the address book cache cannot be read: " + why + "; remove " +
                                file + " to read the address book afresh");
    };
    std::string text;
    try {
        text = ReadRegularFile(file, kMaxCacheBytes);
    } catch (const FileError& e) {
        throw unreadable(e.what());
    }
    std::optional<SourceCache> cache = ParseSourceCache(text);
    if (!cache) throw unreadable("it is not a cache this version of Quillet wrote");
    return *std::move(cache);
}

void WriteSourceCache(const std::string& file, const SourceCache& cache) {
    namespace fs = std::filesystem;
    const fs::path folder = PathOf(file).parent_path();
    std::error_code error;
    if (!fs::exists(folder, error)) {
        fs::create_directories(folder.parent_path(), error);
        // Contacts are personal: the folder is the user's alone (made while it is still empty).
        if (fs::create_directory(folder, error)) {
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
        }
    }
    const std::string text = SourceCacheText(cache);
    // What is written can be read back.
    if (text.size() > kMaxCacheBytes) {
        throw FileError("the cache would exceed " + std::to_string(kMaxCacheBytes >> 20) + " MiB");
    }
    WriteRegularFile(file, text);
}

}  // namespace quillet
