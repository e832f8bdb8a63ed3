// SPDX-License-Identifier: GPL-3.0-or-later
// TAutoRegistry's optional services: binding file extensions to the program in the
// HKEY_CLASSES_ROOT store, and a backup copy of the application key beside the executable.
#include <QDir>
#include <QFileInfo>

#include "settings/ansi_text.hpp"
#include "settings/auto_registry.hpp"
#include "settings/component_codec.hpp"
#include "settings/reg_ini_file.hpp"

namespace quillet {

// Claims the extensions in bindExtensions_ for the program: each extension key is pointed at the
// appName_ key, which then receives the icon, the open command and, while a DDE conversation is
// set, the ddeexec entries. With no extensions listed, nothing is written at all. BackupKey is
// independent of this and exports the application's key under SOFTWARE to a .reg file in the
// executable's folder.
void TAutoRegistry::RegisterFileTypes() {
    if (bindExtensions_.empty()) return;
    TRegIniFile reg(TRegRoot::HKEY_CLASSES_ROOT, host_.StoreFolder);
    reg.WriteString(appName_, "", bindDescription_);

    // Consumes a copy, so the property keeps its text. "txt;log" yields "txt" and leaves "log";
    // with no ";" left, the rest is the last entry.
    std::string extensions = bindExtensions_;
    while (!extensions.empty()) {
        const auto at = extensions.find(';');
        const std::string extension = extensions.substr(0, at);
        extensions.erase(0, at == std::string::npos ? std::string::npos : at + 1);
        // An empty entry (";;" or a leading ";") would name the key "." alone: skipped.
        if (extension.empty()) continue;

        const std::string previous = reg.ReadString("." + extension, "", std::string());
        // A displaced owner is noted under history; on later runs the extension already names
        // appName_, so nothing is noted.
        if (!previous.empty() && previous != appName_) {
            reg.WriteString(appName_ + "\\history\\" + previous, "", "." + extension);
        }
        reg.WriteString("." + extension, "", appName_);
    }

    const std::string exe = ToAnsi(QDir::toNativeSeparators(ExeName()));
    reg.WriteString(appName_ + "\\DefaultIcon", "", exe + ",0");
    // The quotes keep a path containing spaces together as one argument.
    reg.WriteString(appName_ + "\\shell\\open\\command", "", "\"" + exe + "\" \"%1\"");
    if (ddeServerConv_) {
        reg.WriteString(appName_ + "\\shell\\open\\ddeexec", "", "%1");
        reg.WriteString(appName_ + "\\shell\\open\\ddeexec\\Application", "", appName_);
        reg.WriteString(appName_ + "\\shell\\open\\ddeexec\\Topic", "",
                        ComponentName(ddeServerConv_.data()));
    }
}

void TAutoRegistry::BackupKey() {
    const QString folder = QFileInfo(ExeName()).absolutePath();
    ExportKeyToFile(folder + QLatin1Char('/') + FromAnsi(appName_) + QStringLiteral(".reg"));
}

bool TAutoRegistry::ExportKeyToFile(const QString& fileName) {
    if (onLoadRegistry_) onLoadRegistry_(this);
    TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, host_.StoreFolder);
    if (!reg.OpenKey("SOFTWARE\\" + appName_, false)) return false;
    return reg.SaveKey(fileName);
}

}  // namespace quillet
