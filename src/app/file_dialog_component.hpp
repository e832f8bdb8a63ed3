// SPDX-License-Identifier: GPL-3.0-or-later
// An open or save dialog as a component of the window: a named object that keeps its settings
// and the last chosen file name, and runs through the window's Dialogs.
#pragma once

#include <QObject>
#include <QString>

#include "app/dialogs.hpp"

namespace quillet {

class FileDialogComponent : public QObject {
    Q_OBJECT
public:
    enum class Kind { Open, Save };

    FileDialogComponent(Kind kind, FileDialogSettings settings, QObject* parent = nullptr);

    Kind DialogKind() const { return kind_; }
    const FileDialogSettings& Settings() const { return settings_; }
    // The settings' texts follow the window's language.
    FileDialogSettings& Settings() { return settings_; }

    // Shows the dialog starting at FileName. On OK stores the chosen name, with the default
    // extension appended when it has none, and returns true; on cancel FileName stays.
    bool Execute(Dialogs& dialogs);

    QString FileName;

private:
    Kind kind_;
    FileDialogSettings settings_;
};

}  // namespace quillet
