// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_dialog_component.hpp"

#include <utility>

namespace quillet {

// Runs an open or save dialog from stored settings; FileName is both the starting name and the
// result, so the next run starts from it unless a caller sets it.
FileDialogComponent::FileDialogComponent(Kind kind, FileDialogSettings settings, QObject* parent)
    : QObject(parent), kind_(kind), settings_(std::move(settings)) {}

bool FileDialogComponent::Execute(Dialogs& dialogs) {
    const auto chosen = kind_ == Kind::Open ? dialogs.RunOpenDialog(settings_, FileName)
                                            : dialogs.RunSaveDialog(settings_, FileName);
    if (!chosen) return false;
    // With defaultExt "qlf", "backup" becomes "backup.qlf"; "list.csv" stays.
    FileName = WithDefaultExt(*chosen, QString::fromStdString(settings_.defaultExt));
    return true;
}

}  // namespace quillet
