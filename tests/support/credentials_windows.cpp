// SPDX-License-Identifier: GPL-3.0-or-later
// The Credential Manager's generic credentials of the user, for the installer test under Wine:
//   credentials.exe add NAME      a generic credential NAME (user "u", secret "s")
//   credentials.exe list PREFIX   the names that start with PREFIX, one a line
// windows.h first: wincred.h builds on it.
// clang-format off
#include <windows.h>
#include <wincred.h>
// clang-format on

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    const std::wstring command = argv[1];
    std::wstring name = argv[2];
    if (command == L"add") {
        CREDENTIALW credential{};
        wchar_t user[] = L"u";
        unsigned char secret[] = {'s'};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = name.data();
        credential.UserName = user;
        credential.CredentialBlob = secret;
        credential.CredentialBlobSize = sizeof secret;
        credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
        return CredWriteW(&credential, 0) ? 0 : 1;
    }
    if (command != L"list") return 2;
    DWORD count = 0;
    CREDENTIALW** found = nullptr;
    const std::wstring filter = name + L"*";
    if (!CredEnumerateW(filter.c_str(), 0, &count, &found)) {
        return GetLastError() == ERROR_NOT_FOUND ? 0 : 1;
    }
    for (DWORD i = 0; i < count; ++i) std::wprintf(L"%ls\n", found[i]->TargetName);
    CredFree(found);
    return 0;
}
