// SPDX-License-Identifier: GPL-3.0-or-later
// The words an import adds to the names of a contact's entries, in the language the face asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/contacts_import.hpp"

namespace quillet {
namespace {

// The words after a name reach the telephone: Dutch by default, English when the face says so.
TEST(ImportContacts, TheWordsAfterANameFollowTheLanguage) {
    const std::vector<Contact> contacts = {{"Twee",
                                            {{"1", NumberKind::Work},
                                             {"2", NumberKind::Work},
                                             {"3", NumberKind::Mobile},
                                             {"4", NumberKind::Home},
                                             {"5", NumberKind::Other}},
                                            false},
                                           {"Een", {{"6", NumberKind::Mobile}}, false}};
    const struct {
        EntryLanguage language;
        std::vector<std::string> names;
    } cases[] = {
        {EntryLanguage::Dutch,
         {"Twee (werk)", "Twee (werk 2)", "Twee (mobiel)", "Twee (thuis)", "Twee (overig)", "Een"}},
        {EntryLanguage::English,
         {"Twee (work)", "Twee (work 2)", "Twee (mobile)", "Twee (home)", "Twee (other)", "Een"}},
    };
    for (const auto& c : cases) {
        PhonebookGrid grid;
        ImportContacts(grid, contacts, "boek", {}, {c.language});
        std::vector<std::string> names;
        for (int row = 1; row <= 6; ++row) names.push_back(grid.Cell(1, row));
        EXPECT_EQ(names, c.names);
        ImportReport report;
        const auto entries = EntriesFromContacts(contacts, report, c.language);
        ASSERT_EQ(entries.size(), 6u);
        EXPECT_EQ(entries[1].name, c.names[1]);
    }
}

}  // namespace
}  // namespace quillet
