// SPDX-License-Identifier: GPL-3.0-or-later
// What the office dialogs remember between runs, in the window's settings store under the key
// "SOFTWARE\Quillet", section "Office": each dialog's place and size, the list of telephones
// written to, the last address-book address, user, category and CA file, and the window's language.
// Never a password: that goes only into the keyring.
#pragma once

#include <QString>
#include <map>
#include <optional>
#include <string>
#include <utility>

class QWidget;

namespace quillet {

// The window's language: its value in the settings, "nl" (the default) or "en".
inline constexpr char kLanguageValue[] = "Language";
inline constexpr char kDutch[] = "nl";
inline constexpr char kEnglish[] = "en";
// Each language's code and its name in its own words.
inline constexpr std::pair<const char*, const char*> kLanguages[] = {{kDutch, "Nederlands"},
                                                                     {kEnglish, "English"}};

class OfficeSettings {
public:
    // Kept for this run only.
    OfficeSettings() = default;
    // Kept in the settings store in storeFolder (empty: the platform's default store).
    explicit OfficeSettings(QString storeFolder) : storeFolder_(std::move(storeFolder)) {}

    // A value as stored (UTF-8); empty when none.
    QString Value(const std::string& name) const;
    void SetValue(const std::string& name, const QString& value);

    // Puts the dialog where it was when KeepPlace last saw it; nothing stored: left as it is.
    void RestorePlace(QWidget& dialog, const std::string& name) const;
    void KeepPlace(const QWidget& dialog, const std::string& name);

private:
    std::optional<QString> storeFolder_;
    std::map<std::string, QString> thisRun_;
};

}  // namespace quillet
