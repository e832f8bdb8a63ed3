// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form1_settings.hpp"

#include <memory>

#include "app/office/office_settings.hpp"
#include "app/remembered_users.hpp"
#include "settings/auto_registry.hpp"

namespace quillet {

TForm1::LoadedHook SettingsComponent(const QString& storeFolder) {
    return [storeFolder](TForm1& form) {
        TAutoRegistryHost host;
        host.StoreFolder = storeFolder;
        // A child of the window: Qt deletes it with the window's other children, and then it
        // writes what the destroy hook captured.
        auto* quillet = new TAutoRegistry(&form, &form.OnDestroy, host);
        quillet->setObjectName(QStringLiteral("Quillet"));
        quillet->SetAutoLoad(true);
        quillet->SetAutoSave(true);
        quillet->SetAutoAdjust(true);
        quillet->SetDefaultLeft(TForm1::kDefaultLeft);
        quillet->SetDefaultTop(TForm1::kDefaultTop);
        quillet->SetDefaultWidth(TForm1::kDefaultWidth);
        quillet->SetDefaultHeight(TForm1::kDefaultHeight);
        quillet->SetDefaultWindowState(wsNormal);
        quillet->SetAppName(kAppTitle);
        quillet->SetFormName("Form1");
        quillet->SetAutoLoadComponents("C_");
        quillet->SetAutoRegistryBackup(false);
        quillet->Loaded();
        // The user names telephones accepted are kept in the same store.
        form.SignIn().SetUsers(std::make_unique<RememberedUsers>(storeFolder));
        form.SetOfficeSettings(std::make_unique<OfficeSettings>(storeFolder));
    };
}

}  // namespace quillet
