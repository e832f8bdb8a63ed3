// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/reg_ini_file.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/text.hpp"
#include "settings/ansi_text.hpp"
#include "settings/settings_store.hpp"

namespace quillet {
namespace {

// The name under which a key's default (unnamed) value is kept; on Windows QSettings maps it to
// the registry's own default value.
const QString kDefaultValueName = QStringLiteral("Default");

QStringList SplitKeyPath(const std::string& path) {
    QString text = FromAnsi(path);
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString JoinGroup(const QString& group, const QString& part) {
    return group.isEmpty() ? part : group + QLatin1Char('/') + part;
}

// The stored spelling of name in candidates: the exact one first, else one differing in case.
std::optional<QString> MatchName(const QStringList& candidates, const QString& name) {
    if (candidates.contains(name)) return name;
    for (const QString& candidate : candidates) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0) return candidate;
    }
    return std::nullopt;
}

QString ValueName(const std::string& ident) {
    return ident.empty() ? kDefaultValueName : FromAnsi(ident);
}

}  // namespace

QString RootName(TRegRoot root) {
    return root == TRegRoot::HKEY_CLASSES_ROOT ? QStringLiteral("HKEY_CLASSES_ROOT")
                                               : QStringLiteral("HKEY_LOCAL_MACHINE");
}

QString DefaultRegistryFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quillet");
}

std::unique_ptr<QSettings> OpenIniStore(TRegRoot root, const QString& folder) {
    return std::make_unique<QSettings>(
        folder + QLatin1Char('/') + RootName(root) + QStringLiteral(".ini"), QSettings::IniFormat);
}

TRegIniFile::TRegIniFile(TRegRoot root, const QString& folder)
    : TRegIniFile(OpenSettingsStore(root, folder)) {}

TRegIniFile::TRegIniFile(SettingsStore stores)
    : store_(std::move(stores.store)),
      fallback_(std::move(stores.fallback)),
      reads_(store_.get()),
      readable_(store_->status() == QSettings::NoError) {}

TRegIniFile::~TRegIniFile() { store_->sync(); }

bool TRegIniFile::OpenKey(const std::string& key, bool canCreate) {
    openKey_ = SplitKeyPath(key);
    reads_ = store_.get();
    // A key the user's store holds nothing under is read from the fallback store, if that has it.
    if (fallback_ && IsEmpty(FindGroup(openKey_))) {
        reads_ = fallback_.get();
        if (!FindGroup(openKey_)) reads_ = store_.get();
    }
    if (canCreate) return readable_;
    return readable_ && FindGroup(openKey_).has_value();
}

std::string TRegIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& def) {
    if (!readable_) return def;
    const auto group = FindGroup(PathOf(section));
    if (!group) return def;
    const auto value = FindValue(*group, ValueName(ident));
    return value ? ToAnsi(*value) : def;
}

int TRegIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) {
    return StrToIntDef(ReadString(section, ident, std::string()), def);
}

void TRegIniFile::WriteString(const std::string& section, const std::string& ident,
                              const std::string& value) {
    const QString group = GroupForWrite(PathOf(section));
    const QString name = ValueName(ident);
    const QString stored = MatchName(Children(*store_, group, false), name).value_or(name);
    store_->setValue(JoinGroup(group, stored), FromAnsi(value));
    // Once written, the user's store holds the key: it is read from there on.
    reads_ = store_.get();
}

void TRegIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
    WriteString(section, ident, std::to_string(value));
}

bool TRegIniFile::Flush() {
    store_->sync();
    return store_->status() != QSettings::AccessError;
}

bool TRegIniFile::SaveKey(const QString& fileName) {
    const auto group = readable_ ? FindGroup(openKey_) : std::nullopt;
    if (!group || QFileInfo::exists(fileName)) return false;

    // The copy is written beside the target and then renamed, which never replaces a file.
    QTemporaryDir work(QFileInfo(fileName).absolutePath() + QStringLiteral("/.regsave-XXXXXX"));
    if (!work.isValid()) return false;
    const QString draft = work.filePath(QStringLiteral("key.ini"));
    {
        QSettings out(draft, QSettings::IniFormat);
        reads_->beginGroup(*group);
        const QStringList keys = reads_->allKeys();
        for (const QString& key : keys) out.setValue(key, reads_->value(key));
        reads_->endGroup();
        out.sync();
        if (out.status() != QSettings::NoError) return false;
    }
    return QFile::rename(draft, fileName);
}

QStringList TRegIniFile::PathOf(const std::string& section) const {
    return openKey_ + SplitKeyPath(section);
}

std::optional<QString> TRegIniFile::FindGroup(const QStringList& parts) {
    QString group;
    for (const QString& part : parts) {
        const auto stored = MatchName(Children(*reads_, group, true), part);
        if (!stored) return std::nullopt;
        group = JoinGroup(group, *stored);
    }
    return group;
}

QString TRegIniFile::GroupForWrite(const QStringList& parts) {
    QString group;
    bool existing = true;
    for (const QString& part : parts) {
        std::optional<QString> stored;
        if (existing) stored = MatchName(Children(*store_, group, true), part);
        existing = stored.has_value();
        group = JoinGroup(group, stored.value_or(part));
    }
    return group;
}

std::optional<QString> TRegIniFile::FindValue(const QString& group, const QString& name) {
    const auto stored = MatchName(Children(*reads_, group, false), name);
    if (!stored) return std::nullopt;
    const QVariant value = reads_->value(JoinGroup(group, *stored));
    // Only string values count; anything else (a list, a byte array) reads as missing.
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

QStringList TRegIniFile::Children(QSettings& store, const QString& group, bool groups) {
    if (!group.isEmpty()) store.beginGroup(group);
    QStringList names = groups ? store.childGroups() : store.childKeys();
    if (!group.isEmpty()) store.endGroup();
    return names;
}

bool TRegIniFile::IsEmpty(const std::optional<QString>& group) {
    return !group || (Children(*store_, *group, true).isEmpty() &&
                      Children(*store_, *group, false).isEmpty());
}

}  // namespace quillet
