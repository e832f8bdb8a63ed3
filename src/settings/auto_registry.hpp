// SPDX-License-Identifier: GPL-3.0-or-later
// TAutoRegistry: a non-visual component placed on a form that makes the form remember, between
// runs, its position, size and window state, a list of named values (Items) and the values of
// the form's components whose names match AutoLoadComponents.
//
// Everything lives in the HKEY_LOCAL_MACHINE store under "SOFTWARE\<AppName>\<FormName>":
// "%Left", "%Top", "%Width", "%Height" (written only in the normal state), "%State" (0 normal,
// 1 minimized, 2 maximized), "%StringList" (the item names joined by ","), one value per item and
// one per remembered component. Every value is a string; integers are decimal text.
//
// Attaching it to a form (a top-level QWidget with its controls as descendants):
//   1. The form holds a destroy event, `TNotifyEvent OnDestroy;` (or `std::function<void()>`),
//      and runs it first thing in its destructor, while its controls still exist:
//      `if (OnDestroy) OnDestroy(this);`.
//   2. After all controls exist, the form creates the component as its child,
//      `new TAutoRegistry(this, &OnDestroy)`, sets its object name and properties, and calls
//      Loaded(): this takes over OnDestroy (keeping and later calling the handler it displaces)
//      and loads and applies the stored values. The form's own creation code runs after that.
//   3. When the form is destroyed, OnDestroy captures the geometry and the remembered values;
//      when the component is then destroyed with the form's children, it writes them.
//
// The form's components are its named descendants, depth first, leaving out Qt's internal
// objects (names beginning with "qt_"), layouts, and what lies inside a dialog.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quillet {

enum TWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// A handler bound to an object, given the object that raised the event.
using TNotifyEvent = std::function<void(QObject* sender)>;
// An item's name and its value, which the handler may replace.
using TRegValueEvent = std::function<void(const std::string& varName, std::string& value)>;
// Raised with the settings component as sender.
using TRegOnLoadEvent = std::function<void(QObject* sender)>;

// What the component uses of its surroundings; the defaults serve the program.
struct TAutoRegistryHost {
    // Shows a modal message; empty: a message box captioned with the application's name.
    std::function<void(const QString& text)> ShowMessage;
    // Folder of the settings stores; empty: the platform's default store.
    QString StoreFolder;
    // Full path of the executable; empty: QCoreApplication::applicationFilePath().
    QString ExeName;
    // Design mode: the component neither loads nor saves.
    bool Designing = false;
};

class TAutoRegistry : public QObject {
    Q_OBJECT
public:
    // ownerForm: the form whose state is remembered (a top-level widget); the component becomes
    // its child. ownerOnDestroy: the form's destroy event, taken over by Loaded; may be null, and
    // then nothing is captured when the form is destroyed. Throws std::invalid_argument when
    // ownerForm is null or not a window.
    TAutoRegistry(QWidget* ownerForm, TNotifyEvent* ownerOnDestroy, TAutoRegistryHost host = {});
    // The same for a form whose destroy event takes no sender; the form is then the sender.
    TAutoRegistry(QWidget* ownerForm, std::function<void()>* ownerOnDestroy,
                  TAutoRegistryHost host = {});
    // Saves (unless AutoSave is off or in design mode).
    ~TAutoRegistry() override;

    TAutoRegistry(const TAutoRegistry&) = delete;
    TAutoRegistry& operator=(const TAutoRegistry&) = delete;

    // The form has been built: installs the destroy hook and loads (when AutoLoad is on).
    void Loaded();

    // Named values, one "name=value" line each; names are looked up without regard to case.
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(const std::vector<std::string>& lines) { items_ = lines; }
    // The value of the first item of that name ("" when none).
    std::string ItemValue(const std::string& name) const;
    // Sets the value of the first item of that name, appending an item when there is none.
    void SetItemValue(const std::string& name, const std::string& value);

    int Screenwidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    bool AutoSave() const { return autoSave_; }
    void SetAutoSave(bool on) { autoSave_ = on; }
    bool AutoLoad() const { return autoLoad_; }
    void SetAutoLoad(bool on) { autoLoad_ = on; }
    int DefaultLeft() const { return defaultLeft_; }
    void SetDefaultLeft(int value) { defaultLeft_ = value; }
    int DefaultTop() const { return defaultTop_; }
    void SetDefaultTop(int value) { defaultTop_ = value; }
    int DefaultWidth() const { return defaultWidth_; }
    void SetDefaultWidth(int value) { defaultWidth_ = value; }
    int DefaultHeight() const { return defaultHeight_; }
    void SetDefaultHeight(int value) { defaultHeight_ = value; }
    // Held as 0, 1 or 2; a stored number outside that range reads as wsNormal.
    TWindowState DefaultWindowState() const;
    void SetDefaultWindowState(TWindowState state) { defaultWindowState_ = state; }
    const std::string& AppName() const { return appName_; }
    void SetAppName(const std::string& name) { appName_ = name; }
    const std::string& FormName() const { return formName_; }
    void SetFormName(const std::string& name) { formName_ = name; }
    bool AutoAdjust() const { return autoAdjust_; }
    void SetAutoAdjust(bool on) { autoAdjust_ = on; }
    const TRegValueEvent& LoadItemValue() const { return loadItemValue_; }
    void SetLoadItemValue(TRegValueEvent handler) { loadItemValue_ = std::move(handler); }
    const TRegValueEvent& SaveItemValue() const { return saveItemValue_; }
    void SetSaveItemValue(TRegValueEvent handler) { saveItemValue_ = std::move(handler); }
    const std::string& AutoLoadComponents() const { return autoLoadComponents_; }
    void SetAutoLoadComponents(const std::string& pattern) { autoLoadComponents_ = pattern; }
    const TRegOnLoadEvent& OnLoadRegistry() const { return onLoadRegistry_; }
    void SetOnLoadRegistry(TRegOnLoadEvent handler) { onLoadRegistry_ = std::move(handler); }
    const TRegOnLoadEvent& OnSaveRegistry() const { return onSaveRegistry_; }
    void SetOnSaveRegistry(TRegOnLoadEvent handler) { onSaveRegistry_ = std::move(handler); }
    // The DDE conversation whose object name is the topic of the open command; not owned, and
    // forgotten when it is destroyed.
    QObject* DDEServerConv() const { return ddeServerConv_; }
    void SetDDEServerConv(QObject* conversation) { ddeServerConv_ = conversation; }
    // File extensions without their dot, separated by ";".
    const std::string& BindExtensions() const { return bindExtensions_; }
    void SetBindExtensions(const std::string& extensions) { bindExtensions_ = extensions; }
    const std::string& BindDescription() const { return bindDescription_; }
    void SetBindDescription(const std::string& text) { bindDescription_ = text; }
    bool AutoRegistryBackup() const { return autoRegistryBackup_; }
    void SetAutoRegistryBackup(bool on) { autoRegistryBackup_ = on; }

private:
    void OwnerFormDestroy(QObject* sender);
    void RefreshRememberedValues();
    void LoadFromRegistry();
    void SaveToRegistry();
    std::string SectionName() const;

    std::string EncodeComponentValue(const QObject* component) const;
    void DecodeComponentValue(QObject* component, const std::string& value) const;
    bool IsAutoLoadComponent(const QObject* component) const;

    void RegisterFileTypes();
    void BackupKey();
    bool ExportKeyToFile(const QString& fileName);

    std::vector<QObject*> OwnerComponents() const;
    QObject* FindComponent(const std::string& name) const;
    void ShowMessage(const QString& text) const;
    QString ExeName() const;

    TAutoRegistry(QWidget* ownerForm, TNotifyEvent* ownerOnDestroy,
                  std::function<void()>* ownerPlainOnDestroy, TAutoRegistryHost host);
    void TakeOverOnDestroy();

    QWidget* const owner_;
    TNotifyEvent* const ownerOnDestroy_;
    std::function<void()>* const ownerPlainOnDestroy_;
    const TAutoRegistryHost host_;

    std::vector<std::string> items_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool autoSave_ = true;
    bool autoLoad_ = true;
    int defaultLeft_ = 0;
    int defaultTop_ = 0;
    int defaultWidth_ = 0;
    int defaultHeight_ = 0;
    int defaultWindowState_ = wsNormal;
    std::string appName_;
    std::string formName_;
    bool autoAdjust_ = true;
    TRegValueEvent loadItemValue_;
    TRegValueEvent saveItemValue_;
    std::string autoLoadComponents_;
    TRegOnLoadEvent onLoadRegistry_;
    TRegOnLoadEvent onSaveRegistry_;
    QPointer<QObject> ddeServerConv_;
    std::string bindExtensions_;
    std::string bindDescription_;
    bool autoRegistryBackup_ = false;

    // One (component name, value text) pair per remembered component, in component order.
    std::vector<std::pair<std::string, std::string>> rememberedValues_;
    TNotifyEvent previousOnDestroy_;
};

}  // namespace quillet
