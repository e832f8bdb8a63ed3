// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/office/multi_write_dialog.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <variant>

#include "app/form1.hpp"
#include "app/office/office_settings.hpp"
#include "app/window_questions.hpp"
#include "core/cp1252.hpp"
#include "core/phone_address.hpp"
#include "core/regular_file.hpp"
#include "http/curl_library.hpp"
#include "office/address_list.hpp"
#include "office/scan_ranges.hpp"
#include "phonelink/network_scan.hpp"

namespace quillet {
namespace {

// Builds the window for writing one phonebook to many telephones and turns its fields into a
// checked run. Recent addresses, a file and a network scan all feed the address box through
// AppendAddresses. WriteClick parses that box, refuses an unusable list, copies the grid and
// resets the run's state before it hands rows and credentials to StartRun. The scan has a thread
// of its own and sends its result back as a queued call, so that widgets are changed on the
// window's thread. The names here are the ones under which list, range and window place are
// remembered.
constexpr char kName[] = "MultiWrite";
constexpr char kListValue[] = "MultiWriteAddresses";
constexpr char kRangeValue[] = "ScanRange";
constexpr int kDefaultJobs = 8;  // as quillet-cli's --jobs
constexpr int kMostJobs = 64;

QString Shown(const std::string& address) { return QString::fromStdString(ShownAddress(address)); }

// The number (from 1) of the line of the list that gives address, as the list's rule reads it.
int ListLine(const QString& list, const std::string& address) {
    const QStringList lines = list.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> onLine = office::ParseAddressList(lines[i].toStdString());
        if (!onLine.empty() && onLine.front() == address) return i + 1;
    }
    return 0;
}

}  // namespace

QString MultiWriteDialog::StateWord(office::TelephoneState state) {
    switch (state) {
        case office::TelephoneState::Waiting:
            return tr("wachten");
        case office::TelephoneState::Busy:
            return tr("bezig");
        case office::TelephoneState::Done:
            return tr("geschreven");
        case office::TelephoneState::Unchanged:
            return tr("ongewijzigd");
        case office::TelephoneState::Failed:
            return tr("mislukt");
    }
    // Reached only by a value outside the enumeration. As the switch has no default case,
    // compilers can warn when a new state is left out.
    return {};
}

MultiWriteDialog::MultiWriteDialog(TForm1& form) : QDialog(&form), form_(form) {
    setWindowTitle(tr("Schrijf naar meerdere toestellen"));
    setModal(false);
    resize(680, 680);

    Addresses = new QPlainTextEdit(this);
    Addresses->setObjectName(QStringLiteral("Addresses"));
    Addresses->setAccessibleName(tr("Toestellen"));
    Addresses->setPlaceholderText(tr("Eén toestel per regel, bv. 10.0.0.5"));
    Addresses->setTabChangesFocus(true);
    Addresses->setPlainText(form.Office().Value(kListValue).replace(QLatin1Char(' '), '\n'));
    auto* addressesLabel = new QLabel(tr("&Toestellen (één per regel):"), this);
    addressesLabel->setBuddy(Addresses);

    AddRecent = new QPushButton(tr("&Recente adressen toevoegen"), this);
    AddFromFile = new QPushButton(tr("Uit &bestand toevoegen..."), this);
    ScanRange = new QLineEdit(form.Office().Value(kRangeValue), this);
    ScanRange->setAccessibleName(tr("Netwerk"));
    ScanRange->setPlaceholderText(tr("10.0.0.0/24 of 10.0.0.10-10.0.0.60"));
    ScanPort = new QSpinBox(this);
    ScanPort->setAccessibleName(tr("Poort"));
    ScanPort->setRange(1, 65535);
    ScanPort->setValue(80);
    Scan = new QPushButton(tr("&Zoeken op het netwerk..."), this);
    OnlyChanged = new QCheckBox(tr("Alleen &gewijzigde"), this);
    OnlyChanged->setChecked(true);
    Jobs = new QSpinBox(this);
    Jobs->setAccessibleName(tr("Tegelijk"));
    Jobs->setRange(1, kMostJobs);
    Jobs->setValue(kDefaultJobs);
    Write = new QPushButton(tr("&Schrijven"), this);
    Stop = new QPushButton(tr("S&toppen"), this);
    Stop->setEnabled(false);
    Progress = new QProgressBar(this);
    Progress->setAccessibleName(tr("Voortgang"));
    Progress->setValue(0);
    Rows = new QTableWidget(0, 3, this);
    Rows->setAccessibleName(tr("Toestellen en hun toestand"));
    Rows->setHorizontalHeaderLabels({tr("Toestel"), tr("Toestand"), tr("Melding")});
    Rows->horizontalHeader()->setStretchLastSection(true);
    // An address whole, whatever its length.
    Rows->horizontalHeader()->setSectionResizeMode(kAddressColumn, QHeaderView::ResizeToContents);
    Rows->verticalHeader()->hide();
    // Rows as high as their text, so that a list of 30 shows most of them at once.
    Rows->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    Rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OnlyFailed = new QCheckBox(tr("Alleen &mislukte tonen"), this);
    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    Summary->setWordWrap(true);
    const std::pair<QObject*, const char*> names[] = {
        {AddRecent, "AddRecent"}, {AddFromFile, "AddFromFile"},
        {ScanRange, "ScanRange"}, {ScanPort, "ScanPort"},
        {Scan, "Scan"},           {OnlyChanged, "OnlyChanged"},
        {Jobs, "Jobs"},           {Write, "Write"},
        {Stop, "Stop"},           {Progress, "Progress"},
        {Rows, "Rows"},           {OnlyFailed, "OnlyFailed"}};
    for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(AddRecent);
    listButtons->addWidget(AddFromFile);
    listButtons->addStretch();
    auto* scanRow = new QHBoxLayout;
    auto* scanLabel = new QLabel(tr("&Netwerk:"), this);
    scanLabel->setBuddy(ScanRange);
    auto* portLabel = new QLabel(tr("&Poort:"), this);
    portLabel->setBuddy(ScanPort);
    scanRow->addWidget(scanLabel);
    scanRow->addWidget(ScanRange, 1);
    scanRow->addWidget(portLabel);
    scanRow->addWidget(ScanPort);
    scanRow->addWidget(Scan);
    auto* writeRow = new QHBoxLayout;
    auto* jobsLabel = new QLabel(tr("T&egelijk:"), this);
    jobsLabel->setBuddy(Jobs);
    writeRow->addWidget(OnlyChanged);
    writeRow->addWidget(jobsLabel);
    writeRow->addWidget(Jobs);
    writeRow->addStretch();
    writeRow->addWidget(Write);
    writeRow->addWidget(Stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addressesLabel);
    layout->addWidget(Addresses, 1);
    layout->addLayout(listButtons);
    layout->addLayout(scanRow);
    layout->addLayout(writeRow);
    layout->addWidget(Progress);
    layout->addWidget(Rows, 4);
    layout->addWidget(OnlyFailed);
    layout->addWidget(Summary);

    connect(AddRecent, &QPushButton::clicked, this, [this] { AddRecentClick(); });
    connect(AddFromFile, &QPushButton::clicked, this,
            [this] { form_.RunCommand([this] { AddFromFileClick(); }); });
    connect(Scan, &QPushButton::clicked, this,
            [this] { form_.RunCommand([this] { ScanClick(); }); });
    connect(Write, &QPushButton::clicked, this,
            [this] { form_.RunCommand([this] { WriteClick(); }); });
    connect(Stop, &QPushButton::clicked, this, [this] { StopClick(); });
    connect(OnlyFailed, &QCheckBox::toggled, this, [this] { ShowOnlyFailed(); });
    form.Office().RestorePlace(*this, kName);
}

// Members are destroyed in reverse order of declaration. The two threads are declared last, so
// they are joined while stop_, grid_ and addresses_, which the run reads, still exist. Calls still
// queued for this dialog are dropped with it.
MultiWriteDialog::~MultiWriteDialog() {
    stop_ = true;
    // The jthreads join here: running telephones end cleanly, none is started.
}

// Closing the dialog by its frame or with Escape ends in hiding it, so the place is kept in both
// cases.
void MultiWriteDialog::hideEvent(QHideEvent* event) {
    form_.Office().KeepPlace(*this, kName);
    QDialog::hideEvent(event);
}

// Old and new lines are parsed together by the parser WriteClick uses, and the result replaces the
// whole text: a line the parser does not return disappears from the box. A run in progress is not
// affected, as it works from addresses_.
void MultiWriteDialog::AppendAddresses(const std::vector<std::string>& addresses) {
    QStringList lines = Addresses->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const std::string& address : addresses) lines << QString::fromStdString(address);
    // The list's own rule drops what is listed already, however spelled.
    QStringList kept;
    for (const std::string& address : office::ParseAddressList(lines.join('\n').toStdString())) {
        kept << QString::fromStdString(address);
    }
    // setPlainText also clears the box's undo history, so the addition cannot be undone with
    // Ctrl+Z.
    Addresses->setPlainText(kept.join('\n'));
}

void MultiWriteDialog::AddRecentClick() {
    std::vector<std::string> recent;
    for (int i = 0; i < form_.C_IPList->count(); ++i) {
        recent.push_back(form_.C_IPList->itemText(i).toStdString());
    }
    AppendAddresses(recent);
}

void MultiWriteDialog::AddFromFileClick() {
    FileDialogSettings settings;
    settings.title = tr("Toestellen uit bestand").toStdString();
    settings.filterDescription = tr("Lijst van toestellen").toStdString();
    settings.filterPattern = "*.txt *.lst";
    settings.fileMustExist = true;
    settings.moreFilters = {{tr("Alle bestanden").toStdString(), "*", ""}};
    const auto file = form_.FormDialogs().RunOpenDialog(settings, {});
    if (file) AppendAddresses(office::ReadAddressList(file->toStdString()));
}

void MultiWriteDialog::ScanClick() {
    if (scanner_.joinable()) scanner_.join();
    const std::string range = ScanRange->text().trimmed().toStdString();
    const auto ranges = office::ScanRanges(range);
    if (const auto* why = std::get_if<std::string>(&ranges)) {
        form_.FormDialogs().ShowError(
            kAppTitle, tr("Netwerk %1: %2")
                           .arg(QString::fromStdString(range), QString::fromStdString(*why))
                           .toStdString());
        return;
    }
    form_.Office().SetValue(kRangeValue, ScanRange->text().trimmed());
    Scan->setEnabled(false);
    Summary->setText(tr("Zoeken op %1...").arg(ScanRange->text().trimmed()));
    PrepareCurlForThreads();
    const ScanSettings settings{ScanPort->value(), 64, 2000};
    scanner_ = std::jthread([this, list = std::get<std::vector<AddressRange>>(ranges), settings] {
        const ScanResult result = ScanNetwork(list, settings, [](const FoundTelephone&) {});
        std::vector<std::string> found;
        for (const FoundTelephone& telephone : result.found) found.push_back(telephone.address);
        const QString text = result.found.size() == 1
                                 ? tr("1 toestel gevonden tussen %1 adressen").arg(result.asked)
                                 : tr("%1 toestellen gevonden tussen %2 adressen")
                                       .arg(result.found.size())
                                       .arg(result.asked);
        QMetaObject::invokeMethod(
            this,
            [this, found, text] {
                AppendAddresses(found);
                Summary->setText(text);
                Scan->setEnabled(true);
                emit ScanEnded();
            },
            Qt::QueuedConnection);
    });
}

void MultiWriteDialog::WriteClick() {
    if (Running()) return;
    const std::vector<std::string> addresses =
        office::ParseAddressList(Addresses->toPlainText().toStdString());
    if (addresses.empty()) {
        form_.FormDialogs().ShowError(kAppTitle,
                                      tr("Er staan geen toestellen in de lijst.").toStdString());
        return;
    }
    for (const std::string& address : addresses) {
        if (!office::IsSingleAddress(address)) {
            form_.FormDialogs().ShowError(
                kAppTitle, tr("Regel %1 is geen adres van een toestel: %2")
                               .arg(QString::number(ListLine(Addresses->toPlainText(), address)),
                                    QString::fromStdString(address))
                               .toStdString());
            return;
        }
    }
    const PhonebookGrid& grid = form_.GridCells();
    if (!MayWrite(form_.FormDialogs(), grid, form_.Phone)) return;
    // Many telephones are overwritten at once: one question names how many (Nee the default).
    if (addresses.size() > 1 &&
        !form_.FormDialogs().AskYesNo(kAppTitle, tr("%1 toestellen worden overschreven. Doorgaan?")
                                                     .arg(addresses.size())
                                                     .toStdString())) {
        return;
    }
    QStringList remembered;
    for (const std::string& address : addresses) {
        remembered << QString::fromStdString(WithoutPassword(address));
    }
    form_.Office().SetValue(kListValue, remembered.join(' '));

    grid_ = grid;
    grid_.SetObserver({});
    addresses_ = addresses;
    outcomes_.assign(addresses.size(), {});
    retried_ = false;
    answer_.reset();
    allowEmpty_ = false;
    wouldEmpty_.clear();
    Rows->setRowCount(static_cast<int>(addresses.size()));
    std::vector<size_t> rows;
    std::vector<std::optional<Credentials>> credentials;
    for (size_t i = 0; i < addresses.size(); ++i) {
        Rows->setItem(static_cast<int>(i), kAddressColumn,
                      new QTableWidgetItem(Shown(addresses[i])));
        Rows->setItem(static_cast<int>(i), kStateColumn, new QTableWidgetItem);
        Rows->setItem(static_cast<int>(i), kReasonColumn, new QTableWidgetItem);
        ShowOutcome(i, {});
        rows.push_back(i);
        credentials.push_back(form_.SignIn().Stored(addresses[i]));
    }
    StartRun(std::move(rows), std::move(credentials));
}

}  // namespace quillet
