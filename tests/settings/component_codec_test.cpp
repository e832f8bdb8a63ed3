// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/component_codec.hpp"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

#include "qt_print.hpp"
#include "settings/check_list_box.hpp"

namespace quillet {
namespace {

// Checks the text in which a component's value is stored, in both directions, and the name filter
// that selects components. Encoding tests set a widget up and compare the text; decoding tests run
// a table of texts, mostly against widgets filled beforehand, so that whatever is kept, replaced
// or cleared shows. The derived classes test how the class is recognised: a derived QLineEdit is
// treated like its base, but derived combo and check boxes have no value. They need Q_OBJECT,
// without which they would report the class name of their base.
class DerivedEdit : public QLineEdit {
    Q_OBJECT
};

class DerivedComboBox : public QComboBox {
    Q_OBJECT
};

class DerivedCheckBox : public QCheckBox {
    Q_OBJECT
};

QStringList ItemsOf(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    return items;
}

QStringList ItemsOf(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
    return items;
}

// Reads the selection and not currentRow(), because in Qt a list can have a current row while
// nothing is selected. Gives -1 when nothing is selected.
int SelectedRow(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.first());
}

TEST(NameFilterTest, ReplaceAllAndRepeatToLength) {
    EXPECT_EQ(ReplaceAll("C*_*", "*", "??"), "C??_??");
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");  // goes on after each replacement
    // An empty search text matches nowhere and returns the input, where a plain search loop would
    // never advance.
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll("*", "*", ""), "");
    EXPECT_EQ(RepeatToLength("?", 3), "???");
    // The last repetition is cut off: "ab" to length 3 is "ab" and then "a".
    EXPECT_EQ(RepeatToLength("ab", 3), "aba");
    EXPECT_EQ(RepeatToLength("?", 0), "");
    EXPECT_EQ(RepeatToLength("?", -2), "");
    // An empty unit can never reach the wanted length, so the result is empty and the call must
    // still return.
    EXPECT_EQ(RepeatToLength("", 4), "");
}

TEST(NameFilterTest, PatternMatchesNamePrefix) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"C_", "C_IPList", true}, {"C_", "C_File", true},    {"c_", "C_File", true},
        {"C_", "c_file", true},   {"C_", "C", false},        {"C_", "Cleanup", false},
        {"C_", "", false},        {"C?_", "CX_Edit", true},  {"C?_", "C_Edit", false},
        {"C??", "C", true},       {"*", "C_IPList", true},   {"*", "Quillet", true},
        {"*", "", true},          {"*x", "abc", false},      {"*x", "", false},
        {"*?", "ab", true},       {"", "C_File", false},     {"", "", false},
        {"\xc9", "\xe9", false},  {"\xe9_", "\xe9_x", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameMatchesPattern(c.name, c.pattern), c.matches)
            << "pattern '" << c.pattern << "' name '" << c.name << "'";
    }
}

// The value is the index, the edit text and then the items, with bars between them. Without items
// nothing follows the text, not even a bar.
TEST(ComboBoxCodecTest, EncodesIndexTextAndItems) {
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText("abc");
    EXPECT_EQ(EncodeComponentValue(&combo), "-1|abc");

    combo.addItems({"x", "y"});
    combo.setCurrentIndex(1);
    EXPECT_EQ(EncodeComponentValue(&combo), "1|y|x|y");
    // In Qt setEditText() leaves currentIndex() at 1, so the encoder cannot simply write that
    // index; it has to notice that the text differs from the item.
    combo.setEditText("typed");  // a typed text no longer shows the chosen item
    EXPECT_EQ(EncodeComponentValue(&combo), "-1|typed|x|y");

    combo.clear();
    combo.addItem("x");
    // Qt selects the first item added to an empty combo box, so the selection has to be removed
    // again to get index -1 with an item present.
    combo.setCurrentIndex(-1);
    combo.setEditText("");
    EXPECT_EQ(EncodeComponentValue(&combo), "-1||x");
}

TEST(ComboBoxCodecTest, DecodesValueTexts) {
    struct Case {
        const char* value;
        int index;
        const char* text;
        QStringList items;
    };
    // A valid index wins over the text: "0|typed|first|second" selects item 0, and the box then
    // shows "first". Without a valid index the text is shown as it stands and nothing is selected.
    const Case cases[] = {
        {"-1|abc", -1, "abc", {}},
        {"-1||x", -1, "", {"x"}},
        {"1|y|x|y", 1, "y", {"x", "y"}},
        {"0|typed|first|second", 0, "first", {"first", "second"}},
        {"abc", -1, "abc", {}},               // no bar: only the edit text
        {"|t|a", -1, "t", {"a"}},             // empty index
        {"z|t|a", -1, "t", {"a"}},            // index not a number
        {"-1|t|a||b|", -1, "t", {"a", "b"}},  // empty items are not restored
        {"-1|t|p|q", -1, "t", {"p", "q"}},    // an item "p|q" comes back as two
        {"-1|a|b", -1, "a", {"b"}},           // a text holding "|" is split
        {"7|t|a", -1, "t", {"a"}},            // index past the items: no selection
        {"$1|t|a|b", 1, "b", {"a", "b"}},     // index read by the integer reader
    };
    for (const Case& c : cases) {
        QComboBox combo;
        combo.setEditable(true);
        // The old items must disappear in every case of the table, including "abc", which brings
        // no items of its own.
        combo.addItems({"old1", "old2"});
        DecodeComponentValue(&combo, c.value);
        EXPECT_EQ(combo.currentIndex(), c.index) << c.value;
        EXPECT_EQ(combo.currentText(), c.text) << c.value;
        EXPECT_EQ(ItemsOf(combo), c.items) << c.value;
    }
}

TEST(ComboBoxCodecTest, EmptyValueLeavesComboUnchangedAndRoundTripsHold) {
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"a", "b"});
    combo.setCurrentIndex(1);
    // A wholly empty value means that nothing was stored, so items and selection stay. That
    // differs from "-1|", which has a bar and an empty text.
    DecodeComponentValue(&combo, "");
    EXPECT_EQ(ItemsOf(combo), QStringList({"a", "b"}));
    EXPECT_EQ(combo.currentIndex(), 1);

    // In the last value the text equals the second item while the index is -1. It must come back
    // as -1, so the decoder may not look the index up from the text.
    for (const char* value : {"-1|abc", "-1||x", "1|y|x|y", "-1|10.0.0.2|10.0.0.1|10.0.0.2"}) {
        QComboBox other;
        other.setEditable(true);
        DecodeComponentValue(&other, value);
        EXPECT_EQ(EncodeComponentValue(&other), value);
    }
}

// The value is the index, a comma and the items, each ended by CR LF, the last one too. An empty
// list therefore ends right after the comma.
TEST(ListBoxCodecTest, EncodesIndexAndItemsText) {
    QListWidget list;
    EXPECT_EQ(EncodeComponentValue(&list), "-1,");
    list.addItems({"x", "y"});
    EXPECT_EQ(EncodeComponentValue(&list), "-1,x\r\ny\r\n");
    list.setCurrentRow(1);
    EXPECT_EQ(EncodeComponentValue(&list), "1,x\r\ny\r\n");
}

TEST(ListBoxCodecTest, DecodesValueTexts) {
    struct Case {
        const char* value;
        int index;
        QStringList items;
    };
    // With "0,a,b\r\nc\r\n" the first comma ends the index and the rest is items text, giving
    // "a,b" and "c". A value without a comma is an index alone: "1" keeps the old items and
    // selects the second.
    const Case cases[] = {
        {"1,x\r\ny\r\n", 1, {"x", "y"}},
        {"-1,x\r\ny\r\n", -1, {"x", "y"}},
        {"0,a,b\r\nc\r\n", 0, {"a,b", "c"}},  // only the first comma separates
        {"2,a\nb\rc", 2, {"a", "b", "c"}},    // every kind of line break
        {"-1,", -1, {}},                      // empty items text empties the list
        {"", -1, {"old1", "old2"}},           // no comma: items stay, selection goes
        {"1", 1, {"old1", "old2"}},
        {"x,a\r\n", -1, {"a"}},  // index not a number
        {"5,a\r\n", -1, {"a"}},  // index past the items
    };
    for (const Case& c : cases) {
        QListWidget list;
        list.addItems({"old1", "old2"});
        // A row is selected beforehand, so an expected -1 proves that decoding removed the
        // selection.
        list.setCurrentRow(0);
        DecodeComponentValue(&list, c.value);
        EXPECT_EQ(ItemsOf(list), c.items) << c.value;
        EXPECT_EQ(SelectedRow(list), c.index) << c.value;
    }
}

// An accented letter and a comma inside an item are the texts most likely to be damaged on the
// way, so both are taken through a full round trip.
TEST(ListBoxCodecTest, RestoresItsOwnEncoding) {
    QListWidget list;
    list.addItems({"één", "a,b", "c"});
    list.setCurrentRow(2);
    const std::string value = EncodeComponentValue(&list);
    QListWidget other;
    DecodeComponentValue(&other, value);
    EXPECT_EQ(ItemsOf(other), ItemsOf(list));
    EXPECT_EQ(other.currentRow(), 2);
    EXPECT_EQ(EncodeComponentValue(&other), value);
}

// Between the index and the items stands a list of marks, 1 or 0, separated by semicolons. Both
// commas are written even for an empty list.
TEST(CheckListBoxCodecTest, EncodesIndexMarksAndItems) {
    TCheckListBox list;
    EXPECT_EQ(EncodeComponentValue(&list), "-1,,");
    list.AddItem("x");
    list.AddItem("y");
    list.AddItem("z");
    list.SetChecked(0, true);
    list.SetState(2, Qt::PartiallyChecked);  // greyed counts as not checked
    list.setCurrentRow(0);
    EXPECT_EQ(EncodeComponentValue(&list), "0,1;0;0,x\r\ny\r\nz\r\n");
}

TEST(CheckListBoxCodecTest, DecodesValueTexts) {
    struct Case {
        const char* value;
        int index;
        QStringList items;
        std::vector<bool> checked;
    };
    // Missing marks leave their items unchecked. In "256;-1;x;3" the marks -1 and 3 check their
    // items, but 256 does not although it is not zero, and neither does a text that is no number.
    // With a single comma everything after it is items text, so "0,1;1" gives one item named
    // "1;1".
    const Case cases[] = {
        {"0,1;0,x\r\ny\r\n", 0, {"x", "y"}, {true, false}},
        {"-1,1,a\r\nb\r\nc\r\n", -1, {"a", "b", "c"}, {true, false, false}},  // short list
        {"1,256;-1;x;3,a\r\nb\r\nc\r\nd\r\n", 1, {"a", "b", "c", "d"}, {false, true, false, true}},
        {"-1,1;1;1;1,a\r\n", -1, {"a"}, {true}},        // surplus marks are ignored
        {"", -1, {"old1", "old2"}, {false, false}},     // keeps items, unchecks them
        {"0,1;1", 0, {"1;1"}, {false}},                 // one comma: no marks
        {"0,1;1,", 0, {"old1", "old2"}, {true, true}},  // empty items text keeps the items
        {"-1,;1,a,b\r\n", -1, {"a,b"}, {false}},
    };
    for (const Case& c : cases) {
        TCheckListBox list;
        list.AddItem("old1");
        list.AddItem("old2");
        // Both old items start checked and the second is current, so the unchecked items and
        // changed rows in the table can only come from decoding.
        list.SetChecked(0, true);
        list.SetChecked(1, true);
        list.setCurrentRow(1);
        DecodeComponentValue(&list, c.value);
        EXPECT_EQ(ItemsOf(list), c.items) << c.value;
        EXPECT_EQ(list.currentRow(), c.index) << c.value;
        for (int i = 0; i < list.count(); ++i) {
            EXPECT_EQ(list.Checked(i), c.checked[static_cast<size_t>(i)]) << c.value << " #" << i;
            // Items that the decoder creates must remain ones the user can tick, not just show a
            // mark.
            EXPECT_TRUE(list.item(i)->flags() & Qt::ItemIsUserCheckable) << c.value;
        }
    }
}

TEST(TextCodecTest, EditMemoAndSpinBoxCarryTheirText) {
    QLineEdit edit("hello|world");
    // The bar has no meaning in a plain text value, so it is neither escaped nor split on.
    EXPECT_EQ(EncodeComponentValue(&edit), "hello|world");
    // For a text field an empty value clears the text, unlike a combo box, which is left
    // unchanged.
    DecodeComponentValue(&edit, "");
    EXPECT_EQ(edit.text(), "");

    DerivedEdit derived;
    derived.setText("caf\u00e9");
    // The accented letter is stored as the single byte E9 and not as the two bytes of UTF-8; the
    // next lines check the way back.
    EXPECT_EQ(EncodeComponentValue(&derived), "caf\xe9");
    DecodeComponentValue(&derived, "na\xefve");
    EXPECT_EQ(derived.text(), "na\u00efve");

    QPlainTextEdit memo;
    memo.setPlainText("a\nb");
    EXPECT_EQ(EncodeComponentValue(&memo), "a\r\nb");
    // CR LF, a lone CR and a lone LF each count as one line break, which makes four lines.
    // Encoding then writes all three breaks as CR LF, without one after the last line.
    DecodeComponentValue(&memo, "x\r\ny\rz\nw");
    EXPECT_EQ(memo.document()->blockCount(), 4);
    EXPECT_EQ(EncodeComponentValue(&memo), "x\r\ny\r\nz\r\nw");
    DecodeComponentValue(&memo, "");
    EXPECT_EQ(memo.toPlainText(), "");

    QSpinBox spin;
    spin.setRange(0, 100);
    spin.setSuffix(" s");
    spin.setValue(5);
    // The suffix belongs to the stored text, because the shown text is encoded and not the number.
    // On decoding the number is read back from that text.
    EXPECT_EQ(EncodeComponentValue(&spin), "5 s");
    DecodeComponentValue(&spin, "7 s");
    EXPECT_EQ(spin.value(), 7);
    EXPECT_EQ(EncodeComponentValue(&spin), "7 s");
    QSpinBox plain;
    plain.setValue(3);
    // The emptied text must come back as empty. value() always yields some number, so an encoder
    // based on it could not pass this.
    DecodeComponentValue(&plain, "");
    EXPECT_EQ(EncodeComponentValue(&plain), "");
}

TEST(BooleanCodecTest, OnlyExactTrueChecks) {
    QCheckBox check;
    QRadioButton radio;
    QToolButton speed;
    // A QToolButton is not checkable by default, and setChecked() would then have no effect.
    speed.setCheckable(true);
    QAbstractButton* const buttons[] = {&check, &radio, &speed};
    struct Case {
        const char* value;
        bool checked;
    };
    const Case cases[] = {{"TRUE", true},   {"true", false}, {"True", false},
                          {"TRUE ", false}, {"", false},     {"1", false}};
    for (QAbstractButton* button : buttons) {
        for (const Case& c : cases) {
            // Starts from the opposite state, so the decoder has to change the button in every
            // case and cannot pass by doing nothing.
            button->setChecked(!c.checked);
            DecodeComponentValue(button, c.value);
            EXPECT_EQ(button->isChecked(), c.checked)
                << button->metaObject()->className() << " '" << c.value << "'";
            EXPECT_EQ(EncodeComponentValue(button), c.checked ? "TRUE" : "FALSE");
        }
    }
}

// Qt ignores setChecked(false) on the checked button of an exclusive set. The decoder has to get
// past that for buttons with the same parent and for a QButtonGroup, and must leave the exclusive
// setting on afterwards.
TEST(BooleanCodecTest, ExclusiveButtonsCanBeCleared) {
    QWidget parent;
    auto* first = new QRadioButton(&parent);
    auto* second = new QRadioButton(&parent);
    first->setChecked(true);
    DecodeComponentValue(first, "FALSE");
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(first->autoExclusive());

    QToolButton a;
    QToolButton b;
    a.setCheckable(true);
    b.setCheckable(true);
    // Declared after the two buttons, so the group is destroyed before them.
    QButtonGroup group;
    group.addButton(&a);
    group.addButton(&b);
    a.setChecked(true);
    DecodeComponentValue(&a, "FALSE");
    EXPECT_FALSE(a.isChecked());
    EXPECT_TRUE(group.exclusive());
    // Checking still works within the same set after the first button was cleared.
    DecodeComponentValue(second, "TRUE");
    EXPECT_TRUE(second->isChecked());
}

// A class without a value encodes as an empty text, and decoding must leave it untouched, whatever
// the text says.
TEST(OtherClassCodecTest, UnknownAndDerivedClassesHaveNoValue) {
    QDialog dialog;
    QLabel label("text");
    QMenu menu;
    QWidget widget;
    for (QObject* component : std::initializer_list<QObject*>{&dialog, &label, &menu, &widget}) {
        EXPECT_EQ(EncodeComponentValue(component), "") << component->metaObject()->className();
        DecodeComponentValue(component, "TRUE");
    }
    EXPECT_EQ(label.text(), "text");

    // For combo and check boxes a derived class is not taken for its base: it encodes as empty
    // even with an item present, and a well-formed value leaves its items alone.
    DerivedComboBox combo;
    combo.setEditable(true);
    combo.addItem("a");
    EXPECT_EQ(EncodeComponentValue(&combo), "");
    DecodeComponentValue(&combo, "-1|x|y");
    EXPECT_EQ(ItemsOf(combo), QStringList({"a"}));

    DerivedCheckBox check;
    check.setChecked(true);
    EXPECT_EQ(EncodeComponentValue(&check), "");
    DecodeComponentValue(&check, "FALSE");
    EXPECT_TRUE(check.isChecked());
}

}  // namespace
}  // namespace quillet

#include "component_codec_test.moc"
