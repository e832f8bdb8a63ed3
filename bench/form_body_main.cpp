// SPDX-License-Identifier: GPL-3.0-or-later
// quillet-bench-formbody PAGE FILE: prints the form body that a push of the phonebook FILE
// posts after reading the directory PAGE, so that a plain HTTP client can send the same post.
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/directory_page.hpp"
#include "core/form_body.hpp"
#include "core/phonebook_file.hpp"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: quillet-bench-formbody PAGE FILE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream page;
    page << in.rdbuf();

    quillet::PhonebookGrid grid;
    grid.InitLayout();
    quillet::PhoneForm form;
    if (!quillet::ApplyDirectoryPage(page.str(), grid, form, true, {})) {
        std::cerr << "quillet-bench-formbody: " << argv[1] << " is not a directory page\n";
        return 1;
    }
    try {
        quillet::LoadPhonebookFile(grid, argv[2], {});
    } catch (const quillet::FileError& e) {
        std::cerr << "quillet-bench-formbody: " << e.what() << '\n';
        return 1;
    }
    std::cout << quillet::BuildFormBody(grid, form.fieldNames);
    return 0;
}
