// SPDX-License-Identifier: GPL-3.0-or-later
// The settings component "Quillet" as the main window carries it: it remembers the window's
// place, size and state and the texts and lists of C_IPList and C_File between runs.
#pragma once

#include <QString>

#include "app/form1.hpp"

namespace quillet {

// A hook for TForm1's constructor that places the component on the window, configured as the
// program uses it, and loads the stored values. storeFolder empty: the user's settings folder.
TForm1::LoadedHook SettingsComponent(const QString& storeFolder = {});

}  // namespace quillet
