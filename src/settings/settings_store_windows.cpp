// SPDX-License-Identifier: GPL-3.0-or-later
// The registry as the settings store. HKEY_LOCAL_MACHINE cannot be written without
// administrator rights, so a write there would be lost without a word: the program's settings
// live under HKEY_CURRENT_USER (Software\Quillet\Form1) and HKEY_LOCAL_MACHINE is only read,
// for a user who has none yet. File types are registered for the user, under
// HKEY_CURRENT_USER\Software\Classes.
#include "settings/settings_store.hpp"

namespace quillet {

SettingsStore OpenSettingsStore(TRegRoot root, const QString& folder) {
    if (!folder.isEmpty()) return {OpenIniStore(root, folder), nullptr};
    if (root == TRegRoot::HKEY_CLASSES_ROOT) {
        return {std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"),
                                            QSettings::NativeFormat),
                nullptr};
    }
    return {
        std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat),
        std::make_unique<QSettings>(QStringLiteral("HKEY_LOCAL_MACHINE"), QSettings::NativeFormat)};
}

}  // namespace quillet
