// SPDX-License-Identifier: GPL-3.0-or-later
// Loads a phonebook file and exports it as CSV and as vCard, for the independent parsers of
// check_contacts_export.py.
//
//   contacts_export_tool IN.qlf OUT.csv OUT.vcf
#include <cstdio>
#include <exception>

#include "core/contacts_export.hpp"
#include "core/phonebook_file.hpp"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s IN.qlf OUT.csv OUT.vcf\n", argv[0]);
        return 2;
    }
    try {
        quillet::PhonebookGrid grid;
        grid.InitLayout();
        quillet::LoadPhonebookFile(grid, argv[1], {});
        quillet::ExportContacts(grid, argv[2], quillet::ContactsFormat::Csv, {});
        quillet::ExportContacts(grid, argv[3], quillet::ContactsFormat::VCard, {});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
