// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/auto_registry.hpp"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <stdexcept>

#include "core/name_value.hpp"
#include "core/text.hpp"
#include "settings/ansi_text.hpp"
#include "settings/component_codec.hpp"
#include "settings/reg_ini_file.hpp"

namespace quillet {
namespace {

// Keeps a window's place, size and state, the values of chosen components and a list of
// "name=value" items in a store between runs. The constructor notes the window as it stands, and
// Loaded, called afterwards, hooks the form's destroy event and reads the store. When the form is
// destroyed, OwnerFormDestroy copies the live values into the fields, and the destructor then
// writes those fields. Loading and saving share one section, named after the form.
const char* const kDuplicateMessage = "You should only place 1 TAutoRegistry on a form!";

std::string NameOf(const std::string& line) { return std::string(NameOfLine(line)); }
std::string ValueOf(const std::string& line) { return std::string(ValueOfLine(line)); }

// Takes the next ","-separated name off the front of list.
std::string TakeName(std::string& list) {
    // "a,b" gives "a" and leaves "b"; "a" leaves an empty list; ",b" gives an empty name and
    // leaves "b".
    const auto at = list.find(',');
    std::string name = list.substr(0, at);
    list.erase(0, at == std::string::npos ? std::string::npos : at + 1);
    return name;
}

bool ListHolds(const std::string& list, const std::string& name) {
    std::string rest = list;
    while (!rest.empty()) {
        if (TakeName(rest) == name) return true;
    }
    return false;
}

int StateOf(Qt::WindowStates state) {
    // Qt's states are flags that can be set together, so a maximized window that is minimized
    // counts as minimized. Full screen is kept as maximized and comes back as such.
    if (state & Qt::WindowMinimized) return wsMinimized;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) return wsMaximized;
    return wsNormal;
}

Qt::WindowStates QtStateOf(TWindowState state) {
    switch (state) {
        case wsMinimized:
            return Qt::WindowMinimized;
        case wsMaximized:
            return Qt::WindowMaximized;
        case wsNormal:
            break;
    }
    return Qt::WindowNoState;
}

QWidget* RequireForm(QWidget* ownerForm) {
    // Runs in the constructor's initializer list, so a null owner or a widget that is no window
    // throws before anything reads owner_.
    if (!ownerForm || !ownerForm->isWindow()) throw std::invalid_argument("Invalid class typecast");
    return ownerForm;
}

// Named descendants, depth first. Qt's internal objects and layouts (geometry helpers, not
// components) are left out, and a dialog's own controls belong to the dialog.
void CollectComponents(const QObject* parent, std::vector<QObject*>& components) {
    for (QObject* child : parent->children()) {
        const QString name = child->objectName();
        if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_")) &&
            !qobject_cast<QLayout*>(child)) {
            components.push_back(child);
        }
        // Does not depend on the name test above: a named control inside an unnamed panel is still
        // found. A named dialog is itself collected, but not searched.
        if (!qobject_cast<QDialog*>(child)) CollectComponents(child, components);
    }
}

}  // namespace

TAutoRegistry::TAutoRegistry(QWidget* ownerForm, TNotifyEvent* ownerOnDestroy,
                             TAutoRegistryHost host)
    : TAutoRegistry(ownerForm, ownerOnDestroy, nullptr, std::move(host)) {}

TAutoRegistry::TAutoRegistry(QWidget* ownerForm, std::function<void()>* ownerOnDestroy,
                             TAutoRegistryHost host)
    : TAutoRegistry(ownerForm, nullptr, ownerOnDestroy, std::move(host)) {}

TAutoRegistry::TAutoRegistry(QWidget* ownerForm, TNotifyEvent* ownerOnDestroy,
                             std::function<void()>* ownerPlainOnDestroy, TAutoRegistryHost host)
    : QObject(RequireForm(ownerForm)),
      owner_(ownerForm),
      ownerOnDestroy_(ownerOnDestroy),
      ownerPlainOnDestroy_(ownerPlainOnDestroy),
      host_(std::move(host)) {
    // Part of the store's key, read once: the display name must be set before this object is made.
    appName_ = ToAnsi(QGuiApplication::applicationDisplayName());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        screenWidth_ = screen->size().width();
        screenHeight_ = screen->size().height();
    }
    // Names the section in the store; renaming the window later does not move it.
    formName_ = ComponentName(owner_);
    defaultLeft_ = owner_->pos().x();
    defaultTop_ = owner_->pos().y();
    defaultWidth_ = owner_->width();
    defaultHeight_ = owner_->height();
    defaultWindowState_ = StateOf(owner_->windowState());

    // The new object is already a child of the form here, so the search finds it too and the loop
    // must skip it. One message is shown however many others there are, and construction goes on.
    const QList<TAutoRegistry*> instances = owner_->findChildren<TAutoRegistry*>();
    for (auto it = instances.crbegin(); it != instances.crend(); ++it) {
        if (*it != this) {
            ShowMessage(QString::fromLatin1(kDuplicateMessage));
            break;
        }
    }
}

// To be called once: a second call would keep the hook itself as the displaced handler, and
// OwnerFormDestroy would then call itself without end. In design mode the event is hooked but
// nothing is loaded.
void TAutoRegistry::Loaded() {
    TakeOverOnDestroy();
    if (!host_.Designing && autoLoad_) LoadFromRegistry();
}

// Installs OwnerFormDestroy as the form's destroy event, keeping the handler it displaces.
// Should this component go before its form, the form's event falls back to that handler instead
// of calling into a destroyed object.
void TAutoRegistry::TakeOverOnDestroy() {
    const QPointer<TAutoRegistry> self(this);
    if (ownerOnDestroy_) {
        previousOnDestroy_ = *ownerOnDestroy_;
        *ownerOnDestroy_ = [self, previous = previousOnDestroy_](QObject* sender) {
            if (self) {
                self->OwnerFormDestroy(sender);
            } else if (previous) {
                previous(sender);
            }
        };
    } else if (ownerPlainOnDestroy_) {
        const std::function<void()> previous = *ownerPlainOnDestroy_;
        previousOnDestroy_ = nullptr;
        // An empty handler stays empty: wrapped, it would pass the test in OwnerFormDestroy and
        // throw when called.
        if (previous) previousOnDestroy_ = [previous](QObject*) { previous(); };
        *ownerPlainOnDestroy_ = [self, previous, form = owner_]() {
            if (self) {
                self->OwnerFormDestroy(form);
            } else if (previous) {
                previous();
            }
        };
    }
}

void TAutoRegistry::OwnerFormDestroy(QObject* sender) {
    // Without autoAdjust_ the fields keep what was loaded or first noted, and that is what gets
    // saved.
    if (autoAdjust_) {
        defaultLeft_ = owner_->pos().x();
        defaultTop_ = owner_->pos().y();
        defaultWidth_ = owner_->width();
        defaultHeight_ = owner_->height();
        defaultWindowState_ = StateOf(owner_->windowState());
    }
    if (autoSave_) {
        if (saveItemValue_) {
            const size_t count = items_.size();
            // The handler may add or remove items. Those added are left for the next save, and the
            // size is tested again after the call before the line is written back.
            for (size_t i = 0; i < count && i < items_.size(); ++i) {
                const std::string name = NameOf(items_[i]);
                std::string value = ValueOf(items_[i]);
                saveItemValue_(name, value);
                if (i < items_.size()) items_[i] = name + "=" + value;
            }
        }
        // Has to happen while the form's components still exist, since the destructor saves only
        // these copies.
        RefreshRememberedValues();
        RegisterFileTypes();
    }
    // The displaced handler runs last, with or without autoSave_, so what it does to the form no
    // longer changes the copies.
    if (previousOnDestroy_) previousOnDestroy_(sender);
}

void TAutoRegistry::RefreshRememberedValues() {
    for (auto& [name, value] : rememberedValues_) {
        // A component that has gone keeps the value remembered last, so its stored setting is not
        // lost.
        if (const QObject* component = FindComponent(name)) {
            name = ComponentName(component);
            value = EncodeComponentValue(component);
        }
    }
}

void TAutoRegistry::LoadFromRegistry() {
    if (onLoadRegistry_) onLoadRegistry_(this);
    {
        TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, host_.StoreFolder);
        reg.OpenKey("SOFTWARE\\" + appName_, true);
        const std::string section = SectionName();

        // Each current value is passed as the fallback for an entry the store does not hold.
        defaultLeft_ = reg.ReadInteger(section, "%Left", defaultLeft_);
        defaultTop_ = reg.ReadInteger(section, "%Top", defaultTop_);
        defaultWidth_ = reg.ReadInteger(section, "%Width", defaultWidth_);
        defaultHeight_ = reg.ReadInteger(section, "%Height", defaultHeight_);
        defaultWindowState_ = reg.ReadInteger(section, "%State", defaultWindowState_);

        // Without this a second load would list every component twice.
        rememberedValues_.clear();
        for (QObject* component : OwnerComponents()) {
            if (!IsAutoLoadComponent(component)) continue;
            const std::string name = ComponentName(component);
            // The component's present value is the fallback, so a first run leaves it as designed.
            const std::string text = reg.ReadString(section, name, EncodeComponentValue(component));
            rememberedValues_.emplace_back(name, text);
            DecodeComponentValue(component, text);
        }

        // Stored item names first, in their stored order, then the names only Items held.
        std::string names = "," + reg.ReadString(section, "%StringList", std::string());
        for (const std::string& line : items_) {
            const std::string name = NameOf(line);
            if (!name.empty() && !ListHolds(names, name)) names += "," + name;
        }
        // Removes the leading comma. Stored "a,b" with item c has become ",a,b,c" and gives
        // "a,b,c". With nothing stored the text is ",,c", so the next line drops a second comma.
        names.erase(0, 1);
        if (!names.empty() && names.front() == ',') names.erase(0, 1);

        items_.clear();
        while (!names.empty()) {
            const std::string name = TakeName(names);
            // A name that occurs twice keeps its first position only.
            if (!FindNamedLine(items_, name)) items_.push_back(name + "=");
        }

        // loadItemValue_ must not add or remove items: that would invalidate this loop, which
        // unlike the one in OwnerFormDestroy does not go by index.
        for (std::string& line : items_) {
            const std::string name = NameOf(line);
            std::string value = reg.ReadString(section, name, ValueOf(line));
            if (loadItemValue_) loadItemValue_(name, value);
            line = name + "=" + value;
        }
    }
    if (autoAdjust_) {
        // Place and size go before the state, so that a maximized window has a normal size to
        // return to.
        owner_->move(defaultLeft_, defaultTop_);
        owner_->resize(defaultWidth_, defaultHeight_);
        owner_->setWindowState(QtStateOf(DefaultWindowState()));
    }
}

void TAutoRegistry::SaveToRegistry() {
    if (onSaveRegistry_) onSaveRegistry_(this);
    {
        TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, host_.StoreFolder);
        reg.OpenKey("SOFTWARE\\" + appName_, true);
        const std::string section = SectionName();

        // A maximized or minimized window has no useful place of its own; the normal one stored
        // earlier stays for the next run.
        if (defaultWindowState_ == wsNormal) {
            reg.WriteInteger(section, "%Left", defaultLeft_);
            reg.WriteInteger(section, "%Top", defaultTop_);
            reg.WriteInteger(section, "%Width", defaultWidth_);
            reg.WriteInteger(section, "%Height", defaultHeight_);
        }
        reg.WriteInteger(section, "%State", defaultWindowState_);

        std::string names;
        // An item name must not contain a comma, or the next load would split it in two.
        for (size_t i = 0; i < items_.size(); ++i) names += (i > 0 ? "," : "") + NameOf(items_[i]);
        reg.WriteString(section, "%StringList", names);
        for (const std::string& line : items_) {
            const std::string name = NameOf(line);
            reg.WriteString(section, name, ItemValue(name));
        }
        // Written from the copies, not the components: when the form deletes its children, some
        // may be gone before this object.
        for (const auto& [name, value] : rememberedValues_) reg.WriteString(section, name, value);

        // A store that cannot be written loses this save and nothing else: the stored file is
        // replaced only by a complete new one, and the window goes on closing.
        reg.Flush();
    }
    // Comes after the block, so the store has been written and reg destroyed before the backup
    // starts.
    if (autoRegistryBackup_) BackupKey();
}

std::string TAutoRegistry::SectionName() const {
    // Windows without a name share this section and overwrite each other's values.
    return formName_.empty() ? std::string("MainForm") : formName_;
}

TAutoRegistry::~TAutoRegistry() {
    if (!host_.Designing && autoSave_) SaveToRegistry();
}

TWindowState TAutoRegistry::DefaultWindowState() const {
    // The field is a plain number from the store; one that is none of the three states counts as
    // normal.
    switch (defaultWindowState_) {
        case wsMinimized:
            return wsMinimized;
        case wsMaximized:
            return wsMaximized;
        default:
            return wsNormal;
    }
}

std::string TAutoRegistry::ItemValue(const std::string& name) const {
    const auto index = FindNamedLine(items_, name);
    // A missing item and one with an empty value both give an empty string.
    return index ? ValueOf(items_[*index]) : std::string();
}

void TAutoRegistry::SetItemValue(const std::string& name, const std::string& value) {
    if (const auto index = FindNamedLine(items_, name)) {
        // Replaced in place, so the order saved in "%StringList" stays the same.
        items_[*index] = name + "=" + value;
    } else {
        items_.push_back(name + "=" + value);
    }
}

std::string TAutoRegistry::EncodeComponentValue(const QObject* component) const {
    // The namespace is needed: without it the member would call itself.
    return quillet::EncodeComponentValue(component);
}

void TAutoRegistry::DecodeComponentValue(QObject* component, const std::string& value) const {
    quillet::DecodeComponentValue(component, value);
}

bool TAutoRegistry::IsAutoLoadComponent(const QObject* component) const {
    return NameMatchesPattern(ComponentName(component), autoLoadComponents_);
}

std::vector<QObject*> TAutoRegistry::OwnerComponents() const {
    // Collected afresh on each call; the pointers hold only until the form's children change.
    std::vector<QObject*> components;
    CollectComponents(owner_, components);
    return components;
}

QObject* TAutoRegistry::FindComponent(const std::string& name) const {
    for (QObject* component : OwnerComponents()) {
        if (SameText(ComponentName(component), name)) return component;
    }
    return nullptr;
}

void TAutoRegistry::ShowMessage(const QString& text) const {
    if (host_.ShowMessage) {
        host_.ShowMessage(text);
        return;
    }
    // Without a host handler this waits for the user, even when called from the constructor.
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, owner_);
    box.exec();
}

QString TAutoRegistry::ExeName() const {
    return host_.ExeName.isEmpty() ? QCoreApplication::applicationFilePath() : host_.ExeName;
}

}  // namespace quillet
