// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/office/office_settings.hpp"

#include <QByteArray>
#include <QWidget>

#include "core/cp1252.hpp"
#include "settings/reg_ini_file.hpp"

namespace quillet {

namespace {

// Reads and writes the office dialogs' values by name, in a map for this run or, when a store
// folder was given, in the settings store. Text is converted between UTF-8 and Windows-1252 on its
// way to and from the store.
constexpr char kKey[] = "SOFTWARE\\Quillet";
constexpr char kSection[] = "Office";

std::string PlaceName(const std::string& dialog) { return dialog + "Place"; }

}  // namespace

QString OfficeSettings::Value(const std::string& name) const {
    // The test is whether a folder was given at all; an empty one still means the store.
    if (!storeFolder_) {
        const auto found = thisRun_.find(name);
        return found == thisRun_.end() ? QString() : found->second;
    }
    TRegIniFile store(TRegRoot::HKEY_LOCAL_MACHINE, *storeFolder_);
    if (!store.OpenKey(kKey, false)) return {};
    return QString::fromStdString(Cp1252ToUtf8(store.ReadString(kSection, name, "")));
}

void OfficeSettings::SetValue(const std::string& name, const QString& value) {
    if (!storeFolder_) {
        thisRun_[name] = value;
        return;
    }
    // The store holds Windows-1252 text: a value it cannot hold is not remembered rather than
    // remembered wrong.
    const std::string utf8 = value.toStdString();
    const std::string stored = Utf8ToCp1252(utf8);
    // A name with "Ł" in it does not survive the round trip, so the value stored earlier stays.
    if (Cp1252ToUtf8(stored) != utf8) return;
    TRegIniFile store(TRegRoot::HKEY_LOCAL_MACHINE, *storeFolder_);
    store.OpenKey(kKey, true);
    store.WriteString(kSection, name, stored);
}

void OfficeSettings::RestorePlace(QWidget& dialog, const std::string& name) const {
    const QString place = Value(PlaceName(name));
    // Base64 is plain ASCII, so the geometry passes the store's conversion unchanged.
    if (!place.isEmpty()) dialog.restoreGeometry(QByteArray::fromBase64(place.toLatin1()));
}

void OfficeSettings::KeepPlace(const QWidget& dialog, const std::string& name) {
    SetValue(PlaceName(name), QString::fromLatin1(dialog.saveGeometry().toBase64()));
}

}  // namespace quillet
