// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/component_codec.hpp"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "core/text.hpp"
#include "settings/ansi_text.hpp"
#include "settings/check_list_box.hpp"

namespace quillet {
namespace {

// Turns the state of a widget into one string and back, so that it can be stored as text.
// EncodeComponentValue and DecodeComponentValue choose a helper by the widget's class, and the two
// helpers of a class share one format, so a change to one side needs the same change on the other.
// List-like widgets store an index first and their items last, and decoding rebuilds the items
// before it applies the index. NameMatchesPattern compares a name with a wildcard pattern, using
// the string helpers at the end.
const std::string kTrue = "TRUE";
const std::string kFalse = "FALSE";

// Compares the meta-objects, so a subclass with its own Q_OBJECT does not match, while one without
// it shares its parent's meta-object and does. This keeps TCheckListBox apart from QListWidget,
// whose stored format differs.
template <typename T>
bool IsExactly(const QObject* component) {
    return component->metaObject() == &T::staticMetaObject;
}

std::string BoolText(bool value) { return value ? kTrue : kFalse; }

// The selected item of a single-selection list, else the current item; -1 for none.
int ListIndex(const QListWidget* list) {
    // Qt tracks the current item and the selection separately: a row can be current although
    // nothing is selected.
    if (list->selectionMode() == QAbstractItemView::SingleSelection) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.first());
    }
    return list->currentRow();
}

// An index outside the list, -1 included, leaves neither a selected nor a current item.
void SetListIndex(QListWidget* list, int index) {
    if (index >= 0 && index < list->count()) {
        list->setCurrentRow(index);
    } else {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
}

// Every item followed by CR LF.
std::string ItemsText(const QListWidget* list) {
    std::string text;
    for (int i = 0; i < list->count(); ++i) text += ToAnsi(list->item(i)->text()) + "\r\n";
    return text;
}

void SetItemsText(QListWidget* list, const std::string& text) {
    list->clear();
    // Rows of a check list must go through AddItem, which makes them checkable and unchecked.
    auto* checkList = qobject_cast<TCheckListBox*>(list);
    for (const std::string& line : SplitLines(text)) {
        if (checkList) {
            checkList->AddItem(FromAnsi(line));
        } else {
            list->addItem(FromAnsi(line));
        }
    }
}

// Sets the checked state even where exclusivity would refuse to clear the checked button.
void SetButtonChecked(QAbstractButton* button, bool checked) {
    // Only clearing a checked button can be refused, so the other cases need no detour.
    if (checked || !button->isChecked()) {
        button->setChecked(checked);
        return;
    }
    QButtonGroup* group = button->group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    // Both kinds of exclusivity, the group's and the button's own, are lifted before the button is
    // cleared and restored afterwards, so the other buttons keep their state.
    if (groupExclusive) group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (groupExclusive) group->setExclusive(true);
}

// A button that is not checkable has no lasting checked state, so its pressed state is used
// instead.
bool SpeedButtonDown(const QToolButton* button) {
    return button->isCheckable() ? button->isChecked() : button->isDown();
}

void SetSpeedButtonDown(QToolButton* button, bool down) {
    if (button->isCheckable()) {
        SetButtonChecked(button, down);
    } else {
        button->setDown(down);
    }
}

// The selected item; in an editable combo box only while the edit field still shows that item,
// so that a typed text is not replaced by the item at the next start.
int ComboIndex(const QComboBox* combo) {
    const int index = combo->currentIndex();
    if (index >= 0 && combo->isEditable() && combo->currentText() != combo->itemText(index)) {
        return -1;
    }
    return index;
}

// Writes index, shown text, then the items, separated by "|". Items Red and Green with Green
// selected give "1|Green|Red|Green".
std::string EncodeComboBox(const QComboBox* combo) {
    std::string text = std::to_string(ComboIndex(combo)) + "|" + ToAnsi(combo->currentText());
    for (int i = 0; i < combo->count(); ++i) text += "|" + ToAnsi(combo->itemText(i));
    return text;
}

void DecodeComboBox(QComboBox* combo, std::string value) {
    // An empty value leaves the combo box and its items untouched.
    if (value.empty()) return;
    combo->clear();
    int bar = Pos("|", value);
    // Pos counts from 1 and gives 0 for no match. "1|Green|Red|Green" has its bar at 2, so the
    // index is 1 and "Green|Red|Green" remains. A value without a bar is all text, with index -1.
    const int index = bar == 0 ? -1 : StrToIntDef(Copy(value, 1, bar - 1), -1);
    Delete(value, 1, bar);
    bar = Pos("|", value);
    const std::string text = bar == 0 ? value : Copy(value, 1, bar - 1);
    // The 1-based position of the bar equals the 0-based offset just past it.
    value = bar == 0 ? std::string() : value.substr(static_cast<size_t>(bar));
    while (!value.empty()) {
        bar = Pos("|", value);
        const std::string item = bar == 0 ? value : Copy(value, 1, bar - 1);
        value = bar == 0 ? std::string() : value.substr(static_cast<size_t>(bar));
        if (!item.empty()) combo->addItem(FromAnsi(item));
    }
    if (index >= 0 && index < combo->count()) {
        combo->setCurrentIndex(index);
    } else {
        // No item designated: nothing selected, the edit field shows the stored text.
        combo->setCurrentIndex(-1);
        // Must follow the index reset, which itself rewrites the edit field. It has no effect on a
        // combo box that is not editable.
        combo->setEditText(FromAnsi(text));
    }
}

// Writes index, marks, then items, separated by commas. A checked A and an unchecked B with A
// selected give "0,1;0," followed by the two item lines.
std::string EncodeCheckListBox(const TCheckListBox* list) {
    std::string marks;
    for (int i = 0; i < list->count(); ++i) {
        if (i > 0) marks += ";";
        marks += list->Checked(i) ? "1" : "0";
    }
    return std::to_string(ListIndex(list)) + "," + marks + "," + ItemsText(list);
}

void DecodeListBox(QListWidget* list, const std::string& value) {
    const int comma = Pos(",", value);
    const int index = StrToIntDef(comma == 0 ? value : Copy(value, 1, comma - 1), -1);
    // Without a comma the whole value is the index and the present items stay; a comma with
    // nothing after it empties the list.
    if (comma != 0) SetItemsText(list, value.substr(static_cast<size_t>(comma)));
    SetListIndex(list, index);
}

void DecodeCheckListBox(TCheckListBox* list, std::string value) {
    int comma = Pos(",", value);
    const int index = StrToIntDef(comma == 0 ? value : Copy(value, 1, comma - 1), -1);
    Delete(value, 1, comma);
    comma = Pos(",", value);
    std::string marks = comma == 0 ? std::string() : Copy(value, 1, comma - 1);
    Delete(value, 1, comma);
    // An empty item part keeps the present items, and the marks are then applied to those.
    if (!value.empty()) SetItemsText(list, value);
    for (int i = 0; i < list->count(); ++i) {
        // Takes one mark per item. Once the marks run out the field is empty and reads as 0, so
        // the remaining items become unchecked; surplus marks are ignored.
        const int semicolon = Pos(";", marks);
        const std::string field = semicolon == 0 ? marks : Copy(marks, 1, semicolon - 1);
        marks = semicolon == 0 ? std::string() : marks.substr(static_cast<size_t>(semicolon));
        // A mark is read as a byte-sized truth value: any integer that is not a multiple of 256.
        list->SetChecked(i, StrToIntDef(field, 0) % 256 != 0);
    }
    // Comes last because rebuilding the items discards the selection.
    SetListIndex(list, index);
}

std::string MemoText(const QPlainTextEdit* memo) {
    return ReplaceAll(ToAnsi(memo->toPlainText()), "\n", "\r\n");
}

void SetMemoText(QPlainTextEdit* memo, const std::string& value) {
    // CR LF has to be replaced before a lone CR; the other way round, "a\r\nb" would gain an empty
    // line.
    const std::string lines = ReplaceAll(ReplaceAll(value, "\r\n", "\n"), "\r", "\n");
    memo->setPlainText(FromAnsi(lines));
}

// The editor is looked up as a child because QSpinBox does not expose it publicly.
void SetSpinBoxText(QSpinBox* spin, const std::string& value) {
    // The text goes into the editor as typed; the spin box takes the number from it when it can.
    if (auto* editor = spin->findChild<QLineEdit*>()) editor->setText(FromAnsi(value));
}

}  // namespace

std::string EncodeComponentValue(const QObject* component) {
    if (!component) return {};
    // Line edits are matched with qobject_cast, so subclasses are included; the tests below want
    // the exact class. Any other component encodes as an empty string.
    if (const auto* edit = qobject_cast<const QLineEdit*>(component)) return ToAnsi(edit->text());
    if (IsExactly<QComboBox>(component)) {
        return EncodeComboBox(static_cast<const QComboBox*>(component));
    }
    if (IsExactly<QListWidget>(component)) {
        const auto* list = static_cast<const QListWidget*>(component);
        return std::to_string(ListIndex(list)) + "," + ItemsText(list);
    }
    if (IsExactly<TCheckListBox>(component)) {
        return EncodeCheckListBox(static_cast<const TCheckListBox*>(component));
    }
    if (IsExactly<QPlainTextEdit>(component)) {
        return MemoText(static_cast<const QPlainTextEdit*>(component));
    }
    if (IsExactly<QSpinBox>(component)) {
        return ToAnsi(static_cast<const QSpinBox*>(component)->text());
    }
    if (IsExactly<QRadioButton>(component) || IsExactly<QCheckBox>(component)) {
        return BoolText(static_cast<const QAbstractButton*>(component)->isChecked());
    }
    if (IsExactly<QToolButton>(component)) {
        return BoolText(SpeedButtonDown(static_cast<const QToolButton*>(component)));
    }
    return {};
}

void DecodeComponentValue(QObject* component, const std::string& value) {
    if (!component) return;
    if (auto* edit = qobject_cast<QLineEdit*>(component)) {
        edit->setText(FromAnsi(value));
    } else if (IsExactly<QPlainTextEdit>(component)) {
        SetMemoText(static_cast<QPlainTextEdit*>(component), value);
    } else if (IsExactly<QSpinBox>(component)) {
        SetSpinBoxText(static_cast<QSpinBox*>(component), value);
    } else if (IsExactly<QRadioButton>(component) || IsExactly<QCheckBox>(component)) {
        // Only the exact text "TRUE" checks the button; anything else, "true" included, clears it.
        SetButtonChecked(static_cast<QAbstractButton*>(component), value == kTrue);
    } else if (IsExactly<QToolButton>(component)) {
        SetSpeedButtonDown(static_cast<QToolButton*>(component), value == kTrue);
    } else if (IsExactly<QComboBox>(component)) {
        DecodeComboBox(static_cast<QComboBox*>(component), value);
    } else if (IsExactly<QListWidget>(component)) {
        DecodeListBox(static_cast<QListWidget*>(component), value);
    } else if (IsExactly<TCheckListBox>(component)) {
        DecodeCheckListBox(static_cast<TCheckListBox*>(component), value);
    }
}

bool NameMatchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) return false;
    const std::string expanded =
        ReplaceAll(pattern, "*", RepeatToLength("?", static_cast<int>(name.size())));
    for (size_t i = 0; i < expanded.size(); ++i) {
        // Tested before the length, so a "?" beyond the end of the name still matches, whereas a
        // literal character there fails.
        if (expanded[i] == '?') continue;
        if (i >= name.size()) return false;
        if (AsciiUpper(expanded.substr(i, 1)) != AsciiUpper(name.substr(i, 1))) return false;
    }
    return true;
}

std::string ReplaceAll(std::string_view text, std::string_view search,
                       std::string_view replacement) {
    // An empty search text would be found again at the same place forever.
    if (search.empty()) return std::string(text);
    std::string result;
    size_t from = 0;
    for (size_t at = text.find(search); at != std::string_view::npos;
         at = text.find(search, from)) {
        result.append(text.substr(from, at - from));
        result.append(replacement);
        // Continues after the match in the source text, so inserted text is never searched again
        // and "\n" can safely become "\r\n".
        from = at + search.size();
    }
    result.append(text.substr(from));
    return result;
}

std::string RepeatToLength(std::string_view text, int count) {
    if (count <= 0 || text.empty()) return {};
    std::string result;
    result.reserve(static_cast<size_t>(count));
    while (result.size() < static_cast<size_t>(count)) result.append(text);
    // Cuts off the overshoot of the last repetition: "ab" to length 3 grows to "abab" and ends as
    // "aba".
    result.resize(static_cast<size_t>(count));
    return result;
}

std::string ComponentName(const QObject* component) {
    return component ? ToAnsi(component->objectName()) : std::string();
}

}  // namespace quillet
