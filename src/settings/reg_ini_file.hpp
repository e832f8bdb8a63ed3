// SPDX-License-Identifier: GPL-3.0-or-later
// A registry-like settings store: keys below a root, every value a string, key and value names
// compared without regard to case as the registry does.
//
// On Windows the default store is the registry itself: HKEY_LOCAL_MACHINE stands for
// HKEY_CURRENT_USER, with HKEY_LOCAL_MACHINE read for a key the user has nothing under, and
// HKEY_CLASSES_ROOT for HKEY_CURRENT_USER\Software\Classes (settings_store_windows.cpp).
// Elsewhere, and whenever a folder is given, each root is one INI file in that folder, named
// after the root (HKEY_LOCAL_MACHINE.ini, HKEY_CLASSES_ROOT.ini). Key paths use "\" (or "/")
// between their parts. A value with an empty name is the key's default value.
//
// Nothing here throws. A store that is damaged or cannot be read reads as empty, so every read
// gives its default; a store that cannot be written loses the writes, which Flush reports.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

namespace quillet {

enum class TRegRoot { HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT };

struct SettingsStore;  // settings_store.hpp

// "HKEY_LOCAL_MACHINE" or "HKEY_CLASSES_ROOT".
QString RootName(TRegRoot root);

// The folder of the INI stores when none is given: "Quillet" in the user's config folder.
QString DefaultRegistryFolder();

class TRegIniFile {
public:
    // Opens the store of root; folder empty selects the platform's default store.
    TRegIniFile(TRegRoot root, const QString& folder);
    // Opens the given stores: reads of a key the store has nothing under go to the fallback.
    explicit TRegIniFile(SettingsStore stores);
    // Writes what is pending; a failure is dropped here (call Flush to see it).
    ~TRegIniFile();

    TRegIniFile(const TRegIniFile&) = delete;
    TRegIniFile& operator=(const TRegIniFile&) = delete;

    // Makes key (a path below the root) the base of the calls below. With canCreate the key is
    // made when missing and the result is whether the store could be read; without it the result
    // is false when the key does not exist. A key with no values and no subkeys in the store is
    // read from the fallback store, when there is one and it has the key, until a value is
    // written.
    bool OpenKey(const std::string& key, bool canCreate);

    // A value of the subkey section of the open key (section empty: the open key itself); def
    // when the subkey or the value is missing or the stored value is not a string.
    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& def);
    // The stored text read as an integer; def when missing or not an integer.
    int ReadInteger(const std::string& section, const std::string& ident, int def);

    // Writes a string value, making the subkey when missing. An existing value or key whose name
    // differs only in case is overwritten under its stored name.
    void WriteString(const std::string& section, const std::string& ident,
                     const std::string& value);
    // Writes an integer as decimal text.
    void WriteInteger(const std::string& section, const std::string& ident, int value);

    // Writes pending changes to the store; false when the store could not be written.
    bool Flush();

    // Copies the open key, with its subkeys and values, into a new INI file. False, and nothing
    // written, when the key is missing, the file already exists or the file cannot be written.
    bool SaveKey(const QString& fileName);

private:
    QStringList PathOf(const std::string& section) const;
    std::optional<QString> FindGroup(const QStringList& parts);
    QString GroupForWrite(const QStringList& parts);
    std::optional<QString> FindValue(const QString& group, const QString& name);
    static QStringList Children(QSettings& store, const QString& group, bool groups);
    // Whether the store has no such group, or one without values and subkeys.
    bool IsEmpty(const std::optional<QString>& group);

    std::unique_ptr<QSettings> store_;
    std::unique_ptr<QSettings> fallback_;
    QSettings* reads_ = nullptr;  // store_ or fallback_
    bool readable_ = false;
    QStringList openKey_;
};

}  // namespace quillet
