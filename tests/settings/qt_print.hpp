// SPDX-License-Identifier: GPL-3.0-or-later
// Readable test output for Qt strings (found by argument-dependent lookup).
#pragma once

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
