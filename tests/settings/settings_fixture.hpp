// SPDX-License-Identifier: GPL-3.0-or-later
// A small form with remembered controls, a settings component on it, and a store in a
// temporary folder, for running the program's start and close several times in one test.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qt_print.hpp"
#include "settings/auto_registry.hpp"

namespace quillet::settings_test {

// A form that runs its destroy event first thing in its destructor, as the program's window does.
class TestForm : public QMainWindow {
public:
    explicit TestForm(bool withFileBox = true) {
        setObjectName("Form1");
        auto* panel = new QWidget(this);
        panel->setObjectName("Panel1");
        auto* layout = new QVBoxLayout(panel);
        ipList = new QComboBox(panel);
        ipList->setObjectName("C_IPList");
        ipList->setEditable(true);
        layout->addWidget(ipList);
        if (withFileBox) {
            file = new QComboBox(panel);
            file->setObjectName("C_File");
            file->setEditable(true);
            layout->addWidget(file);
        }
        auto* label = new QLabel("Toestel IP", panel);
        label->setObjectName("Label1");
        layout->addWidget(label);
        setCentralWidget(panel);
        openDialog = new QDialog(this);
        openDialog->setObjectName("C_Openfile");
        auto* inDialog = new QLineEdit(openDialog);
        inDialog->setObjectName("C_InsideDialog");
        move(10, 20);
        resize(400, 300);
    }
    ~TestForm() override {
        if (OnDestroy) OnDestroy(this);
    }

    TNotifyEvent OnDestroy;
    QComboBox* ipList = nullptr;
    QComboBox* file = nullptr;
    QDialog* openDialog = nullptr;
};

// One run of a form with its settings component: Start builds the form and loads, the
// destructor closes the form, which saves.
struct FormRun {
    std::unique_ptr<TestForm> form;
    TAutoRegistry* reg = nullptr;

    void Close() { form.reset(); }
};

// The program's settings for its component, with the store in folder.
inline TAutoRegistryHost TestHost(const QString& folder, std::vector<QString>* messages = nullptr) {
    TAutoRegistryHost host;
    host.StoreFolder = folder;
    host.ExeName = folder + "/bin/quillet";
    if (messages) {
        host.ShowMessage = [messages](const QString& text) { messages->push_back(text); };
    } else {
        host.ShowMessage = [](const QString& text) {
            ADD_FAILURE() << "unexpected message: " << text.toStdString();
        };
    }
    return host;
}

inline FormRun Start(const QString& folder,
                     const std::function<void(TAutoRegistry&)>& configure = {},
                     std::unique_ptr<TestForm> form = nullptr) {
    FormRun run;
    run.form = form ? std::move(form) : std::make_unique<TestForm>();
    run.reg = new TAutoRegistry(run.form.get(), &run.form->OnDestroy, TestHost(folder));
    run.reg->setObjectName("Quillet");
    run.reg->SetAppName("Quillet");
    run.reg->SetFormName("Form1");
    run.reg->SetDefaultLeft(192);
    run.reg->SetDefaultTop(117);
    run.reg->SetDefaultWidth(1305);
    run.reg->SetDefaultHeight(675);
    run.reg->SetDefaultWindowState(wsNormal);
    run.reg->SetAutoLoadComponents("C_");
    if (configure) configure(*run.reg);
    run.reg->Loaded();
    return run;
}

// Raw view of one INI store of the folder.
inline QString StorePath(const QString& folder, const char* root = "HKEY_LOCAL_MACHINE") {
    return folder + "/" + root + ".ini";
}

inline std::optional<QString> Stored(const QString& folder, const QString& key,
                                     const char* root = "HKEY_LOCAL_MACHINE") {
    QSettings store(StorePath(folder, root), QSettings::IniFormat);
    const QVariant value = store.value(key);
    if (!value.isValid()) return std::nullopt;
    return value.toString();
}

inline QStringList StoredKeys(const QString& folder, const QString& group,
                              const char* root = "HKEY_LOCAL_MACHINE") {
    QSettings store(StorePath(folder, root), QSettings::IniFormat);
    store.beginGroup(group);
    QStringList keys = store.allKeys();
    keys.sort();
    return keys;
}

}  // namespace quillet::settings_test
