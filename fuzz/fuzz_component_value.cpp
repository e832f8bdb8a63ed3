// SPDX-License-Identifier: GPL-3.0-or-later
// The value decoder of remembered controls on any stored value text: the text is applied to a
// control of every known class (and one unknown), which is then read back; and the name filter
// on a name and pattern taken from the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "settings/check_list_box.hpp"
#include "settings/component_codec.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Controls need an application; the offscreen platform needs no display. Kept for the whole
    // run on purpose.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string name = input.ConsumeRandomLengthString(64);
    const std::string pattern = input.ConsumeRandomLengthString(64);
    const std::string value = input.ConsumeRemainingBytesAsString();

    (void)quillet::NameMatchesPattern(name, pattern);

    QWidget parent;
    auto* editableCombo = new QComboBox(&parent);
    editableCombo->setEditable(true);
    auto* checkList = new quillet::TCheckListBox(&parent);
    checkList->AddItem(QStringLiteral("one"));
    checkList->AddItem(QStringLiteral("two"));
    const std::vector<QObject*> controls = {
        new QLineEdit(&parent),   new QPlainTextEdit(&parent),
        new QSpinBox(&parent),    new QRadioButton(&parent),
        new QCheckBox(&parent),   new QToolButton(&parent),
        new QComboBox(&parent),   editableCombo,
        new QListWidget(&parent), checkList,
        new QLabel(&parent),
    };
    for (QObject* control : controls) {
        quillet::DecodeComponentValue(control, value);
        const std::string stored = quillet::EncodeComponentValue(control);
        quillet::DecodeComponentValue(control, stored);
    }
    return 0;
}
