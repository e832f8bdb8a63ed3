// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/office/history_dialog.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/form1.hpp"
#include "app/office/office_settings.hpp"
#include "app/window_texts.hpp"
#include "core/cp1252.hpp"
#include "core/directory_check.hpp"
#include "core/phone_address.hpp"
#include "core/phone_history.hpp"
#include "office/kept_telephones.hpp"

namespace quillet {
namespace {

// Shows the versions kept of each telephone's contents and compares one with the telephone, loads
// it into the window or writes it back. Choosing a telephone fills the Address field and, through
// ShowVersions, the table of versions; the three buttons act on the selected row and that address.
// Each table row carries its version's file, by which ChosenVersion finds the version again in a
// fresh list. The dialog keeps no list of versions itself, so every action sees the history as it
// is on disk at that time. Refresh rebuilds both lists at each showing and after a restore.
constexpr char kName[] = "History";

// Made anew for each use, so the folder and the keep count from the environment are read each time
// and nothing is held between calls.
PhoneHistory History() {
    return PhoneHistory(HistoryRoot(), HistoryKeepCount(ProcessEnvironment(kHistoryKeepVariable)));
}

// Where a file is kept, as a list item holds it.
constexpr int kFileRole = Qt::UserRole;

// A version as the dialog names it: by its sequence number, which later writes do not change;
// a version from before the numbers by its time.
QString VersionName(const KeptVersion& version) {
    // A version with sequence "0012" is named by that; one with an empty sequence by its time.
    return QString::fromStdString(version.sequence.empty() ? version.time : version.sequence);
}

// Both tables only show: cells cannot be edited, and a click selects one whole row, which
// ChosenVersion relies on when it reads the current row.
QTableWidget* MakeTable(QWidget* parent, const char* name, const QString& accessibleName,
                        const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setAccessibleName(accessibleName);
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control instead of walking through the cells.
    table->setTabKeyNavigation(false);
    return table;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a QDialog push buttons are auto-default, so Enter in the Address field would press one of
    // them; here each needs a press of its own.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

HistoryDialog::HistoryDialog(TForm1& form) : QDialog(&form), form_(form) {
    setWindowTitle(tr("Vorige inhoud"));
    setModal(false);
    resize(720, 520);

    Telephones = new QListWidget(this);
    Telephones->setObjectName(QStringLiteral("Telephones"));
    Telephones->setAccessibleName(tr("Toestellen met vorige inhoud"));
    auto* telephonesLabel = new QLabel(tr("T&oestellen:"), this);
    telephonesLabel->setBuddy(Telephones);
    Address = new QLineEdit(this);
    Address->setObjectName(QStringLiteral("Address"));
    Address->setAccessibleName(tr("Adres van het toestel"));
    auto* addressLabel = new QLabel(tr("&Adres:"), this);
    addressLabel->setBuddy(Address);
    Versions = MakeTable(this, "Versions", tr("Versies"),
                         {tr("Nr."), tr("Datum en tijd"), tr("Vermeldingen")});
    // The time whole on one line, whatever the font.
    Versions->setWordWrap(false);
    Versions->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto* versionsLabel = new QLabel(tr("&Versies (nieuwste eerst):"), this);
    versionsLabel->setBuddy(Versions);
    Compare = MakeButton(this, "Compare", tr("Verschi&llen"));
    Load = MakeButton(this, "Load", tr("&Laden"));
    Restore = MakeButton(this, "Restore", tr("&Terugzetten naar toestel"));
    Differences = MakeTable(this, "Differences", tr("Verschillen"),
                            {tr("Vermelding"), tr("Voor (versie)"), tr("Na (toestel nu)")});
    // Before and after share the room, each a name and a number.
    Differences->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Differences->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Differences->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));

    auto* left = new QVBoxLayout;
    left->addWidget(telephonesLabel);
    left->addWidget(Telephones, 1);
    auto* right = new QVBoxLayout;
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(addressLabel);
    addressRow->addWidget(Address, 1);
    right->addLayout(addressRow);
    right->addWidget(versionsLabel);
    right->addWidget(Versions, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Compare);
    buttons->addWidget(Load);
    buttons->addWidget(Restore);
    buttons->addStretch();
    right->addLayout(buttons);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 2);
    layout->addWidget(Differences, 1);
    layout->addWidget(Status);

    // Also fires when Refresh sets the current item, so the Address field is then written again
    // from the folder's name. Typing in the field does not rebuild the versions.
    connect(Telephones, &QListWidget::currentTextChanged, this, [this](const QString& folder) {
        Address->setText(QString::fromStdString(office::AddressOfKeptFolder(folder.toStdString())));
        ShowVersions();
    });
    // The three buttons go through the window's command runner, so what a handler changes in the
    // grid becomes one undo step.
    connect(Compare, &QPushButton::clicked, this,
            [this] { form_.RunCommand([this] { CompareClick(); }); });
    connect(Load, &QPushButton::clicked, this,
            [this] { form_.RunCommand([this] { LoadClick(); }); });
    connect(Restore, &QPushButton::clicked, this,
            [this] { form_.RunCommand([this] { RestoreClick(); }); });
    form.Office().RestorePlace(*this, kName);
}

// Rebuilt at each showing, because writes from the window can have added versions while the dialog
// was hidden.
void HistoryDialog::showEvent(QShowEvent* event) {
    Refresh();
    QDialog::showEvent(event);
}

void HistoryDialog::hideEvent(QHideEvent* event) {
    form_.Office().KeepPlace(*this, kName);
    QDialog::hideEvent(event);
}

void HistoryDialog::Refresh() {
    // Taken before the list is cleared, to choose the same telephone again afterwards.
    const QString chosen =
        Telephones->currentItem() ? Telephones->currentItem()->text() : QString();
    Telephones->clear();
    for (const std::string& folder : office::KeptTelephones(HistoryRoot())) {
        Telephones->addItem(QString::fromStdString(folder));
    }
    const auto found = Telephones->findItems(chosen, Qt::MatchExactly);
    if (!found.isEmpty()) {
        // When the telephone chosen before is gone, or none was chosen yet, the first in the list
        // becomes current instead.
        Telephones->setCurrentItem(found.front());
    } else if (Telephones->count() > 0) {
        Telephones->setCurrentRow(0);
    }
    // Needed when the list is empty: no item becomes current then, so no signal asks for the
    // versions of the address still in the field.
    ShowVersions();
    if (Telephones->count() == 0) Status->setText(tr("Er is nog geen vorige inhoud bewaard."));
}

void HistoryDialog::ShowVersions() {
    // Both tables are emptied before the address is looked at, so no rows of another telephone
    // stay behind when there is no address. The differences go too, as they belong to a version
    // chosen earlier.
    Versions->setRowCount(0);
    Differences->setRowCount(0);
    const std::string address = ChosenAddress();
    if (address.empty()) return;
    const std::vector<KeptVersion> versions = History().List(address);
    Versions->setRowCount(static_cast<int>(versions.size()));
    for (int row = 0; row < static_cast<int>(versions.size()); ++row) {
        const KeptVersion& v = versions[static_cast<size_t>(row)];
        auto* number = new QTableWidgetItem(QString::fromStdString(v.sequence));
        // The file identifies the version for ChosenVersion and SelectVersion. It sits on the item
        // in column 0, the one both of them read.
        number->setData(kFileRole, QString::fromStdString(v.file));
        Versions->setItem(row, 0, number);
        Versions->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(v.time)));
        // A negative count marks a version that could not be read: -1 shows as "onleesbaar", while
        // 0 is an empty but readable one.
        Versions->setItem(
            row, 2,
            new QTableWidgetItem(v.entries < 0 ? tr("onleesbaar") : QString::number(v.entries)));
    }
    // The newest version is chosen at first, so the buttons have something to act on.
    if (!versions.empty()) Versions->selectRow(0);
}

// Looks the version up again by its file instead of trusting the row, because its place in the
// history can shift when another version is kept: the first row becomes the second. Gives nullopt
// without a current row, and when the address now in the field has no such file; the buttons then
// do nothing.
std::optional<KeptVersion> HistoryDialog::ChosenVersion() const {
    const int row = Versions->currentRow();
    const QTableWidgetItem* item = row < 0 ? nullptr : Versions->item(row, 0);
    if (!item) return std::nullopt;
    const std::string file = item->data(kFileRole).toString().toStdString();
    for (KeptVersion& version : History().List(ChosenAddress())) {
        if (version.file == file) return std::move(version);
    }
    return std::nullopt;
}

// Without a row for this file the selection stays as it is.
void HistoryDialog::SelectVersion(const std::string& file) {
    for (int row = 0; row < Versions->rowCount(); ++row) {
        if (Versions->item(row, 0)->data(kFileRole).toString().toStdString() == file) {
            Versions->selectRow(row);
            return;
        }
    }
}

// An empty string means that no telephone is chosen; ShowVersions then lists nothing.
std::string HistoryDialog::ChosenAddress() const { return Address->text().trimmed().toStdString(); }

void HistoryDialog::CompareClick() {
    const std::optional<KeptVersion> version = ChosenVersion();
    if (!version) return;
    const QString number = VersionName(*version);
    PhonebookGrid kept;
    History().Load(ChosenAddress(), version->number, kept);
    // The telephone is read into a grid of its own, so comparing leaves the window's grid alone.
    PhonebookGrid now;
    now.InitLayout();
    // Emptied before the telephone is read, so a failed read does not leave the differences of an
    // earlier comparison beside its message.
    Differences->setRowCount(0);
    if (!form_.FetchDirectoryFrom(Address->text().trimmed(), now)) {
        Status->setText(tr("Het toestel kon niet worden gelezen; zie het logboek."));
        return;
    }
    // The order matters: the kept version is side a and the telephone side b, as the column
    // headers "Voor (versie)" and "Na (toestel nu)" say.
    const std::vector<EntryDifference> differences = CompareDirectories(kept, now);
    Differences->setRowCount(static_cast<int>(differences.size()));
    for (int row = 0; row < static_cast<int>(differences.size()); ++row) {
        const EntryDifference& d = differences[static_cast<size_t>(row)];
        Differences->setItem(row, 0, new QTableWidgetItem(QString::number(d.entry)));
        Differences->setItem(row, 1, new QTableWidgetItem(EntryText(d.a)));
        Differences->setItem(row, 2, new QTableWidgetItem(EntryText(d.b)));
    }
    // The singular text has the version as %1, the plural one has the count as %1 and the version
    // as %2.
    Status->setText(
        differences.empty() ? tr("Versie %1 is gelijk aan wat het toestel nu heeft.").arg(number)
        : differences.size() == 1
            ? tr("1 vermelding verschilt van versie %1.").arg(number)
            : tr("%1 vermeldingen verschillen van versie %2.").arg(differences.size()).arg(number));
}

void HistoryDialog::LoadClick() {
    const std::optional<KeptVersion> chosen = ChosenVersion();
    // The version is checked first, so the question about unsaved edits comes only when there is
    // something to load.
    if (!chosen || !form_.MayDropEdits()) return;
    // One undo step: the window's command runner wraps this handler.
    const KeptVersion version = History().Load(ChosenAddress(), chosen->number, form_.GridCells());
    // The log takes Windows-1252, so the translated line is converted as a whole.
    form_.Log(Utf8ToCp1252(tr("Versie %1 van %2 (%3) geladen")
                               .arg(VersionName(version))
                               .arg(QString::fromStdString(ShownAddress(ChosenAddress())),
                                    QString::fromStdString(version.time))
                               .toStdString()));
}

void HistoryDialog::RestoreClick() {
    const std::optional<KeptVersion> chosen = ChosenVersion();
    if (!chosen) return;
    PhonebookGrid kept;
    // Loaded before the question, which names its time and number of entries. The contents are
    // then in memory, so the versions kept during the write cannot change what is written.
    const KeptVersion version = History().Load(ChosenAddress(), chosen->number, kept);
    const std::string question =
        tr("Versie %1 (%2, %3 vermeldingen) terugzetten naar %4? Wat het toestel nu heeft wordt "
           "eerst bewaard.")
            .arg(VersionName(version))
            .arg(QString::fromStdString(version.time))
            .arg(version.entries)
            .arg(QString::fromStdString(ShownAddress(ChosenAddress())))
            .toStdString();
    // A refusal ends here, before the telephone, the window or the list of versions has been
    // touched.
    if (!form_.FormDialogs().AskYesNo(kAppTitle, question)) return;
    // Taken before Refresh, which sets the Address field anew; the write and ShowWritten thus get
    // the same address.
    const QString address = Address->text().trimmed();
    const bool written = form_.WriteDirectoryTo(address, kept);
    // The list now starts with what the telephone held before; the restored version keeps its
    // number and stays chosen.
    Refresh();
    // Looked at only after Refresh, because a write that failed may already have kept the
    // telephone's contents as a new version.
    if (!written) {
        Status->setText(tr("Terugzetten is mislukt; zie het logboek."));
        return;
    }
    // Refresh has selected the newest row, so the restored version is selected again by its file,
    // which is the same wherever its row now stands.
    SelectVersion(version.file);
    // The grid shows what the telephone now holds (one undo step, asked first over edits not
    // saved), so that "Schrijf naar toestel" next does not undo the restore.
    const bool shown = form_.MayDropEdits();
    // Refusing to drop the edits leaves only the window as it was; the telephone already has the
    // restored contents, and the status says which of the two happened.
    if (shown) form_.ShowWritten(address, kept);
    Status->setText(
        tr("Versie %1 is teruggezet.").arg(VersionName(version)) + QLatin1Char(' ') +
        (shown ? tr("Het venster toont nu deze inhoud.") : tr("Het venster is niet gewijzigd.")));
}

}  // namespace quillet
