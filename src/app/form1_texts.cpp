// SPDX-License-Identifier: GPL-3.0-or-later
// The window's texts in its language: set when the window is built and again whenever the
// language changes (Qt's language-change event), so that a choice in "Meer" shows at once.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/file_dialog_component.hpp"
#include "app/form1.hpp"
#include "app/label_fit.hpp"
#include "app/office/more_menu.hpp"
#include "app/phonebook_model.hpp"
#include "app/phonebook_view.hpp"
#include "core/phone_history.hpp"

namespace {

// A label placed before its box, fitted again to a new text in the window's font.
void SetLabel(QLabel* label, const QString& text, int boxLeft) {
    label->setFont(label->parentWidget()->font());
    label->setToolTip({});
    label->setAccessibleName({});
    label->setText(text);
    quillet::FitBefore(label, boxLeft);
}

}  // namespace

void TForm1::SetTexts() {
    SetLabel(Label1, tr("Toestel IP:"), C_IPList->x());
    SetLabel(Label2, tr("Bestand:"), C_File->x());
    C_IPList->setToolTip(tr("IP-adres van het Toestel  (bv: 10..0.2.173)"));
    C_IPList->setAccessibleName(tr("Toestel IP"));
    C_File->setAccessibleName(tr("Bestand"));
    Button1->setText(tr("Haal op van toestel"));
    Button2->setText(tr("Schrijf naar toestel"));
    Button3->setText(tr("Laad uit bestand"));
    Button4->setText(tr("Schrijf naar bestand"));
    MoreButton->setText(tr("&Meer"));
    MoreButton->setAccessibleName(tr("Meer"));
    Grid->setAccessibleName(tr("Telefoonboek"));
    LogW->setAccessibleName(tr("Logboek"));

    // Decoded at the size it is shown, keeping its aspect ratio: the JPEG reader then scales
    // while decoding, cheaper than decoding the whole picture and scaling it down afterwards.
    // On a screen of more pixels per point it is decoded at that many more, up to the picture's
    // own size, so it is not an enlarged small one.
    //: The logo picture, whose tag line is in the window's language.
    QImageReader logo(tr(":/quillet/logo"));
    const qreal ratio = Image1->devicePixelRatioF();
    const QSize shown = logo.size().scaled(Image1->size(), Qt::KeepAspectRatio);
    const QSize decoded =
        ratio > 1.0 ? logo.size().boundedTo((QSizeF(shown) * ratio).toSize()) : shown;
    logo.setScaledSize(decoded);
    QPixmap picture = QPixmap::fromImage(logo.read());
    if (!picture.isNull()) {
        picture.setDevicePixelRatio(qreal(decoded.width()) / shown.width());
        Image1->setPixmap(picture);
    }
    StaticText1->setText(tr("Quillet - beheer van het telefoonboek"));
    quillet::FitWidth(StaticText1);
    PlaceRightAnchored();

    quillet::FileDialogSettings& open = C_Openfile->Settings();
    open.title = tr("Laad uit bestand").toStdString();
    // Phonebook and contacts files at once, as the dialog starts.
    open.firstFilter = {tr("Telefoonboeken en contacten").toStdString(),
                        "*.qlf *.vcf *.vcard *.csv", "qlf"};
    open.moreFilters = {{tr("Contacten").toStdString(), "*.vcf *.vcard *.csv", ""}};
    open.places = {{quillet::HistoryRoot(), tr("Vorige inhoud van toestellen").toStdString()}};
    C_Savefile->Settings().title = tr("Schrijf naar bestand").toStdString();

    RowInsert->setText(tr("Rij Invoegen"));
    RowCopy->setText(tr("Rij Kopiëren"));
    RowPaste->setText(tr("Rij Plakken"));
    RowDelete->setText(tr("Rij Verwijderen"));
    Cleanup->setText(tr("Lege rijen opschonen"));
    GridSort->setText(tr("Sorteren"));
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        SetTexts();
        quillet::SetMoreMenuTexts(*this);
        // The header words and the cell marks' reasons are worded when shown.
        emit GridModel().headerDataChanged(Qt::Horizontal, 0, GridModel().columnCount() - 1);
        Grid->viewport()->update();
    }
    QMainWindow::changeEvent(event);
}
