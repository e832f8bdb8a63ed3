// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/office/numbers_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "app/form1.hpp"
#include "app/office/number_settings.hpp"
#include "app/office/office_settings.hpp"
#include "app/phonebook_model.hpp"
#include "core/contacts_import.hpp"
#include "core/cp1252.hpp"
#include "core/number_profile.hpp"
#include "core/region_names.hpp"

namespace quillet {
namespace {

constexpr char kName[] = "Numbers";

}  // namespace

NumbersDialog::NumbersDialog(TForm1& form) : QDialog(&form), form_(form) {
    setWindowTitle(tr("Nummers"));
    setModal(false);
    Country = new QComboBox(this);
    Country->setObjectName(QStringLiteral("Country"));
    Country->setAccessibleName(tr("Land van het kantoor"));
    Form = new QComboBox(this);
    Form->setObjectName(QStringLiteral("Form"));
    Form->setAccessibleName(tr("Vorm van de nummers"));
    Form->addItem(tr("Nationaal (0205550101, 0049301234567)"), QStringLiteral("national"));
    Form->addItem(tr("Internationaal (+31205550101)"), QStringLiteral("international"));
    OutsideLine = new QLineEdit(this);
    OutsideLine->setObjectName(QStringLiteral("OutsideLine"));
    OutsideLine->setAccessibleName(tr("Buitenlijn"));
    OutsideLine->setPlaceholderText(tr("geen, of bv. 0 of 9"));
    OutsideLine->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kOutsideLineMaxDigits)), OutsideLine));
    Preview = new QLabel(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setTextFormat(Qt::PlainText);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->setObjectName(QStringLiteral("Buttons"));
    // Qt's own word for the button is English whatever the window's language.
    Buttons->button(QDialogButtonBox::Cancel)->setText(tr("Annuleren"));

    auto* explanation = new QLabel(
        tr("Schrijf de nummers zoals het toestel ze kiest en zoals een binnenkomend gesprek ze "
           "toont, zodat de naam verschijnt."),
        this);
    explanation->setWordWrap(true);
    auto* fields = new QFormLayout;
    fields->addRow(tr("&Land:"), Country);
    fields->addRow(tr("&Vorm:"), Form);
    fields->addRow(tr("&Buitenlijn:"), OutsideLine);
    fields->addRow(tr("Voorbeeld:"), Preview);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(fields);
    layout->addWidget(Buttons);

    FillCountries();
    // The preview's three lines are there before the dialog takes its size.
    UpdatePreview();
    connect(Country, &QComboBox::currentIndexChanged, this, &NumbersDialog::UpdatePreview);
    connect(Form, &QComboBox::currentIndexChanged, this, &NumbersDialog::UpdatePreview);
    connect(OutsideLine, &QLineEdit::textChanged, this, &NumbersDialog::UpdatePreview);
    connect(Buttons, &QDialogButtonBox::accepted, this, [this] {
        Save();
        hide();
    });
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    form_.Office().RestorePlace(*this, kName);
}

void NumbersDialog::FillCountries() {
    Country->addItem(tr("(geen: nummers blijven zoals ze zijn)"), QString());
    std::vector<std::string> regions;
    try {
        regions = NumberRegions();
    } catch (const NumberProfileError& e) {
        Preview->setText(QString::fromUtf8(e.what()));
        return;
    }
    //: The language of this translation (ISO 639), in which the countries are named.
    const std::string language = tr("nl").toStdString();
    std::vector<std::pair<QString, QString>> named;
    for (const std::string& region : regions) {
        named.emplace_back(QString::fromStdString(RegionName(region, language)),
                           QString::fromStdString(region));
    }
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a.first, b.first) < 0;
    });
    for (const auto& [name, code] : named) Country->addItem(name, code);
}

NumberProfile NumbersDialog::Chosen() const {
    NumberProfile profile;
    profile.region = Country->currentData().toString().toStdString();
    profile.form = Form->currentIndex() == 1 ? NumberForm::International : NumberForm::National;
    profile.outsideLine = OutsideLine->text().toStdString();
    return profile;
}

void NumbersDialog::ShowStored() {
    const NumberProfile stored = StoredNumberProfile(form_.Office());
    const int country = Country->findData(QString::fromStdString(stored.region));
    Country->setCurrentIndex(std::max(country, 0));
    Form->setCurrentIndex(stored.form == NumberForm::International ? 1 : 0);
    OutsideLine->setText(QString::fromStdString(stored.outsideLine));
    UpdatePreview();
}

void NumbersDialog::UpdatePreview() {
    const NumberProfile profile = Chosen();
    Form->setEnabled(profile.IsSet());
    OutsideLine->setEnabled(profile.IsSet());
    QStringList lines;
    std::unique_ptr<NumberRules> rules;
    try {
        if (profile.IsSet()) rules = std::make_unique<NumberRules>(profile);
    } catch (const NumberProfileError& e) {
        Preview->setText(QString::fromUtf8(e.what()));
        return;
    }
    for (const char* sample : kSamples) {
        const std::string shown = rules ? rules->FromContact(sample).number : CleanNumber(sample);
        lines << QStringLiteral("%1  \u2192  %2")
                     .arg(QString::fromLatin1(sample), QString::fromStdString(shown));
    }
    Preview->setText(lines.join(QLatin1Char('\n')));
}

void NumbersDialog::Save() {
    const NumberProfile profile = Chosen();
    StoreNumberProfile(form_.Office(), profile);
    form_.GridModel().NumbersChanged();
    if (!profile.IsSet()) {
        form_.Log(Utf8ToCp1252(tr("Nummerprofiel: geen").toStdString()));
        return;
    }
    const QString form =
        profile.form == NumberForm::International ? tr("internationaal") : tr("nationaal");
    const QString line =
        profile.outsideLine.empty()
            ? tr("Nummerprofiel: %1, %2").arg(Country->currentText(), form)
            : tr("Nummerprofiel: %1, %2, buitenlijn %3")
                  .arg(Country->currentText(), form, QString::fromStdString(profile.outsideLine));
    form_.Log(Utf8ToCp1252(line.toStdString()));
}

void NumbersDialog::showEvent(QShowEvent* event) {
    ShowStored();
    QDialog::showEvent(event);
}

void NumbersDialog::hideEvent(QHideEvent* event) {
    form_.Office().KeepPlace(*this, kName);
    QDialog::hideEvent(event);
}

}  // namespace quillet
