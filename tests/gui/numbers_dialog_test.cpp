// SPDX-License-Identifier: GPL-3.0-or-later
// "Nummers..." and "Nummers herschrijven" in "Meer": the profile chosen, previewed and kept, the
// grid rewritten in one undo step, the check's marks and the window's imports by the profile.
#include "app/office/numbers_dialog.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/form1.hpp"
#include "app/grid_undo.hpp"
#include "app/office/number_settings.hpp"
#include "app/office/office_settings.hpp"
#include "app/phonebook_model.hpp"
#include "gui/answering_dialogs.hpp"
#include "support/temp_dir.hpp"

namespace {

using quillet::NumberForm;
using quillet::NumberProfile;
using quillet::NumbersDialog;
using quillet::PhonebookGrid;
using quillet::testing::AnsweringDialogs;

constexpr int kName = PhonebookGrid::kNameColumn;
constexpr int kNumber = PhonebookGrid::kNumberColumn;

// The tests drive the real window: a profile goes into its office settings by the dialog or
// directly, and the grid, the log and the model then show what the window made of it.
class NumbersWindow : public ::testing::Test {
protected:
    // Gives the window a newly made settings object; the tests count on it holding no number
    // profile at the start.
    NumbersWindow() { form.SetOfficeSettings(std::make_unique<quillet::OfficeSettings>()); }

    // Goes through the menu entry as a user would, then looks the dialog up among the window's
    // children. The expectations do not end the test, so a null pointer can come back and the
    // caller has to check it.
    NumbersDialog* Open() {
        form.MoreMenu->findChild<QAction*>(QStringLiteral("Numbers"))->trigger();
        auto* dialog = form.findChild<NumbersDialog*>();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }

    // The country is found by the region code kept as item data; an unknown code gives index -1
    // and leaves no country chosen. Form 0 is national and 1 international. setText passes by a
    // validator, so what typing allows is tested separately.
    void Choose(NumbersDialog& d, const char* region, int form, const char* line) {
        d.Country->setCurrentIndex(d.Country->findData(QString::fromLatin1(region)));
        d.Form->setCurrentIndex(form);
        d.OutsideLine->setText(QString::fromLatin1(line));
    }

    // Split keeps empty parts, so this gives the last message only while the log does not end in a
    // line break.
    QString LastLog() const { return form.LogW->toPlainText().split(QLatin1Char('\n')).last(); }

    // Declared before the window, which is constructed with it and has to be destroyed first.
    AnsweringDialogs dialogs;
    TForm1 form{dialogs};
};

TEST_F(NumbersWindow, TheDialogPreviewsAndKeepsTheProfile) {
    NumbersDialog* d = Open();
    ASSERT_NE(d, nullptr);
    // Nothing kept: no country, the form and outside line wait for one.
    EXPECT_EQ(d->Country->currentIndex(), 0);
    EXPECT_FALSE(d->Form->isEnabled());
    // Without a country only the spaces go.
    EXPECT_EQ(d->Preview->text(), QString::fromUtf8("+31 20 555 0101  \u2192  +31205550101\n"
                                                    "+49 30 1234567  \u2192  +49301234567\n"
                                                    "201  \u2192  201"));
    EXPECT_GT(d->Country->count(), 200);
    Choose(*d, "NL", 0, "");
    EXPECT_EQ(d->Country->currentText(), QStringLiteral("Nederland"));
    // National form for NL: the home prefix +31 becomes 0, the foreign +49 becomes 0049, and the
    // internal 201 stays as it is.
    EXPECT_EQ(d->Preview->text(), QString::fromUtf8("+31 20 555 0101  \u2192  0205550101\n"
                                                    "+49 30 1234567  \u2192  0049301234567\n"
                                                    "201  \u2192  201"));
    Choose(*d, "NL", 1, "0");
    EXPECT_EQ(d->Preview->text(), QString::fromUtf8("+31 20 555 0101  \u2192  0+31205550101\n"
                                                    "+49 30 1234567  \u2192  0+49301234567\n"
                                                    "201  \u2192  201"));
    // The outside line takes digits only, up to four.
    d->OutsideLine->clear();
    d->OutsideLine->setFocus();
    // One character at a time, so that each is accepted or refused by itself: 9 stays, x is
    // refused, 1, 2 and 3 fill the four places, and 4 and 5 no longer fit.
    for (const char c : std::string("9x12345")) {
        d->OutsideLine->insert(QString(QLatin1Char(c)));
    }
    EXPECT_EQ(d->OutsideLine->text(), QStringLiteral("9123"));
    // Cancel keeps nothing; the button speaks the window's language, not Qt's English.
    EXPECT_EQ(d->Buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuleren"));
    d->Buttons->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(quillet::StoredNumberProfile(form.Office()).IsSet());

    d = Open();
    EXPECT_EQ(d->Country->currentIndex(), 0);
    Choose(*d, "BE", 1, "9");
    d->Buttons->button(QDialogButtonBox::Ok)->click();
    // Read back from the settings, not from the dialog, to show that OK stored the profile.
    EXPECT_EQ(quillet::StoredNumberProfile(form.Office()),
              (NumberProfile{"BE", NumberForm::International, "9"}));
    EXPECT_EQ(LastLog(),
              QString::fromUtf8("Nummerprofiel: Belgi\u00eb, internationaal, buitenlijn 9"));
    // Opened again, it shows what is kept.
    d = Open();
    EXPECT_EQ(d->Country->currentData().toString(), QStringLiteral("BE"));
    EXPECT_EQ(d->Form->currentIndex(), 1);
    EXPECT_EQ(d->OutsideLine->text(), QStringLiteral("9"));
}

TEST_F(NumbersWindow, RewriteIsOneUndoStepAndTheCheckMarksFollowTheProfile) {
    PhonebookGrid& cells = form.GridCells();
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"Jan", "+31205550101"}, {"Balie", "201"}, {"Piet", "0031 20 5550102"}};
    // Entries start at store row 1, as row 0 holds the headings.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        cells.SetCell(kName, static_cast<int>(i) + 1, entries[i].first);
        cells.SetCell(kNumber, static_cast<int>(i) + 1, entries[i].second);
    }
    // The empty rows between 3 and 100 show that a rewrite does not stop at the first gap.
    cells.SetCell(kName, 100, "Laatste");
    cells.SetCell(kNumber, 100, "+49301234567");
    auto& model = form.GridModel();
    // The model counts rows and columns from 0, so store row 1 is model row 0 and the number
    // column is 1.
    const auto background = [&](int row) {
        return model.data(model.index(row - 1, 1), Qt::BackgroundRole);
    };
    EXPECT_FALSE(background(1).isValid());  // no profile: no mark

    QAction* rewrite = form.MoreMenu->findChild<QAction*>(QStringLiteral("RewriteNumbers"));
    rewrite->trigger();
    EXPECT_EQ(cells.Cell(kNumber, 1), "+31205550101");
    EXPECT_EQ(LastLog(),
              QStringLiteral("Geen nummerprofiel: kies eerst een land in Meer, Nummers..."));

    quillet::StoreNumberProfile(form.Office(), {"NL", NumberForm::National, ""});
    // The profile was stored without the dialog, so the test itself tells the model that its marks
    // may have changed.
    model.NumbersChanged();
    EXPECT_EQ(background(1).value<QColor>(), QColor::fromRgb(0xfffffac8));  // light yellow
    EXPECT_EQ(model.data(model.index(0, 1), Qt::ToolTipRole).toString(),
              QStringLiteral("Gesprekken van dit nummer komen binnen als 0205550101: de naam "
                             "verschijnt dan niet"));
    EXPECT_FALSE(background(2).isValid());  // an internal number is not warned about

    const int steps = form.Undo->Stack().count();
    rewrite->trigger();
    EXPECT_EQ(form.Undo->Stack().count(), steps + 1);
    EXPECT_EQ(cells.Cell(kNumber, 1), "0205550101");
    EXPECT_EQ(cells.Cell(kNumber, 2), "201");
    EXPECT_EQ(cells.Cell(kNumber, 3), "0205550102");
    EXPECT_EQ(cells.Cell(kNumber, 100), "0049301234567");
    // Rows 1, 3 and 100 changed; 201 was already right and is not counted.
    EXPECT_EQ(LastLog(),
              QStringLiteral("3 nummer(s) herschreven; 0 met toestelnummer, 0 niet herkend"));
    // The stored number now equals the form in which calls come in, so the mark is gone.
    EXPECT_FALSE(background(1).isValid());
    form.Undo->Undo();
    EXPECT_EQ(cells.Cell(kNumber, 1), "+31205550101");
    EXPECT_EQ(cells.Cell(kNumber, 100), "+49301234567");
}

TEST_F(NumbersWindow, AContactsFileIsImportedByTheProfile) {
    const quillet::test::TempDir tmp("quillet-numbers-window");
    const std::string file = tmp.File("a.vcf");
    quillet::test::WriteFileBytes(file,
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jan\r\nTEL:+31 20 555 0101 "
                                  "x12\r\nEND:VCARD\r\n");
    form.OpenFile(QString::fromStdString(file));
    // The extension's digits run on behind the number: +31205550101 and then 12.
    EXPECT_EQ(form.GridCells().Cell(kNumber, 1), "+3120555010112");  // without a profile: as ever
    quillet::StoreNumberProfile(form.Office(), {"NL", NumberForm::National, "0"});
    form.OpenFile(QString::fromStdString(file));
    EXPECT_EQ(form.GridCells().Cell(kName, 1), "Jan x12");
    EXPECT_EQ(form.GridCells().Cell(kNumber, 1), "00205550101");
}

}  // namespace
