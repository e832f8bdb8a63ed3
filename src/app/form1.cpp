// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form1.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <chrono>
#include <exception>
#include <optional>

#include "app/file_dialog_component.hpp"
#include "app/grid_undo.hpp"
#include "app/import_words.hpp"
#include "app/office/office_settings.hpp"
#include "app/phonebook_model.hpp"
#include "app/recent_items.hpp"
#include "app/screen_fit.hpp"
#include "app/transfer_words.hpp"
#include "app/window_questions.hpp"
#include "core/contacts_export.hpp"
#include "core/cp1252.hpp"
#include "core/error_text.hpp"
#include "core/phone_address.hpp"
#include "core/phonebook_file.hpp"
#include "core/row_commands.hpp"
#include "phonelink/phonebook_link.hpp"

using quillet::PhonebookGrid;
using quillet::PhonebookView;

namespace {

// How often a sort lets the window handle its events.
constexpr auto kSortEventsEvery = std::chrono::milliseconds(5);

// The address box is remembered between runs in a plain settings file: the password of an
// address typed as "user:password@host" is left out of its text and its list before that.
void LeavePasswordsOut(QComboBox& addressBox) {
    const auto withoutPassword = [](const QString& address) {
        return QString::fromStdString(quillet::WithoutPassword(address.toStdString()));
    };
    const QString text = withoutPassword(addressBox.currentText());
    for (int i = 0; i < addressBox.count(); ++i) {
        addressBox.setItemText(i, withoutPassword(addressBox.itemText(i)));
    }
    addressBox.setEditText(text);
}

}  // namespace

TForm1::TForm1(quillet::Dialogs& dialogs, const LoadedHook& loaded, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      signIn_(std::make_unique<quillet::SignInFlow>(dialogs,
                                                    std::make_unique<quillet::CredentialStore>())),
      office_(std::make_unique<quillet::OfficeSettings>()) {
    CreateComponents();

    move(kDefaultLeft, kDefaultTop);
    resize(kDefaultWidth, kDefaultHeight);
    setWindowState(Qt::WindowNoState);
    if (loaded) loaded(*this);
    quillet::FitWindowOnScreen(*this);

    FormCreate();
    saved_.Take(cells_);
}

TForm1::~TForm1() {
    LeavePasswordsOut(*C_IPList);
    if (OnDestroy) OnDestroy();
    // The controls go before the grid store and its model, so an open cell editor never
    // outlives the model it writes to.
    std::unique_ptr<QWidget> client(takeCentralWidget());
}

void TForm1::Log(const std::string& text) {
    // A NUL ends the text, as it does for the system's edit controls.
    const std::string_view bytes(text.c_str());
    QString lines = QString::fromStdString(quillet::Cp1252ToUtf8(bytes));
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Always a new block after the last line, so the initial empty line stays the first line;
    // the caret follows the new text, which keeps it in view.
    QTextCursor cursor(LogW->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(lines);
    LogW->setTextCursor(cursor);
    LogW->ensureCursorVisible();
    QCoreApplication::processEvents();
}

quillet::LogSink TForm1::Logger() {
    return [this](const std::string& text) { Log(text); };
}

void TForm1::RunCommand(const std::function<void()>& command) {
    try {
        Undo->Run(command);
    } catch (const std::exception& error) {
        dialogs_.ShowError(quillet::kAppTitle, quillet::ErrorBoxText(error.what()));
    }
}

void TForm1::FormCreate() {
    const int w = (width() - 84) / 2;
    Grid->SetColWidth(PhonebookGrid::kNameColumn, w);
    Grid->SetColWidth(PhonebookGrid::kNumberColumn, w);
    Grid->SetColWidth(PhonebookGrid::kEntryColumn, PhonebookView::kNumberColWidth);
    cells_.InitLayout();
}

void TForm1::FormResize() {
    const int w = (width() - 90) / 2;
    Grid->SetColWidth(PhonebookGrid::kNameColumn, w);
    Grid->SetColWidth(PhonebookGrid::kNumberColumn, w);
    Grid->SetColWidth(PhonebookGrid::kEntryColumn, PhonebookView::kNumberColWidth);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool TForm1::MayDropEdits() {
    return quillet::MayDropEdits(dialogs_, saved_.Differs(cells_), [this] {
        RunCommand([this] { Button4Click(); });
        return !saved_.Differs(cells_);
    });
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!MayDropEdits()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TForm1::Button1Click() {
    if (!MayDropEdits()) return;
    const bool fetched = RunTransfer(
        [this](const quillet::HttpContext& link, const std::string& address) {
            return quillet::FetchDirectory(link, cells_, Phone, quillet::Utf8ToCp1252(address));
        },
        false);
    if (fetched) saved_.Take(cells_);
}

void TForm1::Button2Click() {
    if (!quillet::MayWrite(dialogs_, cells_, Phone)) return;
    const bool written = RunTransfer(
        [this](const quillet::HttpContext& link, const std::string& address) {
            const std::string typed = quillet::Utf8ToCp1252(address);
            return quillet::PushDirectory(link, cells_, Phone, typed, KeepPrevious(typed)) !=
                   quillet::WriteResult::Failed;
        },
        true);
    if (written) saved_.Take(cells_);
}

void TForm1::SetOfficeSettings(std::unique_ptr<quillet::OfficeSettings> settings) {
    office_ = std::move(settings);
}

bool TForm1::WriteDirectoryTo(const QString& address, const quillet::PhonebookGrid& grid) {
    quillet::PhoneForm form;
    transfer_.Reset();
    const bool ok = signIn_->Run(address.toStdString(), PhoneLink(),
                                 [&](const quillet::HttpContext& link, const std::string& used) {
                                     const quillet::TransferGuard guard(*this, transfer_);
                                     const std::string typed = quillet::Utf8ToCp1252(used);
                                     return quillet::PushDirectory(link, grid, form, typed,
                                                                   KeepPrevious(typed)) !=
                                            quillet::WriteResult::Failed;
                                 });
    if (transfer_.closeRequested) close();
    return ok;
}

bool TForm1::FetchDirectoryFrom(const QString& address, quillet::PhonebookGrid& grid) {
    quillet::PhoneForm form;
    transfer_.Reset();
    const bool ok = signIn_->Run(address.toStdString(), PhoneLink(),
                                 [&](const quillet::HttpContext& link, const std::string& used) {
                                     const quillet::TransferGuard guard(*this, transfer_);
                                     return quillet::FetchDirectory(link, grid, form,
                                                                    quillet::Utf8ToCp1252(used));
                                 });
    if (transfer_.closeRequested) close();
    return ok;
}

void TForm1::ShowWritten(const QString& address, const quillet::PhonebookGrid& written) {
    PhonebookGrid shown = written;
    shown.SetObserver({});
    for (int col = 0; col < PhonebookGrid::kColCount; ++col)
        shown.SetCell(col, 0, cells_.Cell(col, 0));
    quillet::GridSnapshot(shown).Restore(cells_);
    C_IPList->setEditText(address);
    saved_.Take(cells_);
}

bool TForm1::RunTransfer(const quillet::SignInFlow::Attempt& attempt, bool writes) {
    transfer_.Reset();
    const QString address = C_IPList->currentText();
    quillet::HttpContext phoneLink = PhoneLink();
    std::optional<quillet::RequestReport> last;
    phoneLink.reported = [&last](const quillet::RequestReport& report) { last = report; };
    const bool ok = signIn_->Run(address.toStdString(), phoneLink,
                                 [&](const quillet::HttpContext& link, const std::string& used) {
                                     const quillet::TransferGuard guard(*this, transfer_);
                                     return attempt(link, used);
                                 });
    // After the phone link's own lines, one line in plain words says what happened.
    const QString shown =
        QString::fromStdString(quillet::ShownAddress(quillet::Trim(address.toStdString())));
    if (const auto outcome =
            quillet::TransferOutcomeText(writes, ok, quillet::EntriesInUse(cells_), last, shown)) {
        Log(quillet::Utf8ToCp1252(outcome->toStdString()));
    }
    if (ok) quillet::AddRecentAddress(*C_IPList, address);
    if (transfer_.closeRequested) close();
    return ok;
}

quillet::HttpContext TForm1::PhoneLink() {
    // Each transfer runs off the window's thread, and the window's event loop runs meanwhile:
    // it repaints, the transfer guard drops the user's input, so no command starts in the
    // middle of a request or after it, and Esc or a close ends the transfer at once.
    quillet::HttpContext link;
    link.log = Logger();
    link.cancelled = [this] { return transfer_.cancelled.load(); };
    link.runTransfer = quillet::RunOffWindowThread;
    return link;
}

std::string TForm1::FilePath(const QString& fileName) {
    // The core takes file names in UTF-8: the file system's own bytes on Linux, and on Windows
    // the form it turns into the system's UTF-16 (QFile::encodeName would give the ANSI code
    // page there, which lacks most characters).
    return fileName.toStdString();
}

std::string TForm1::ShownName(const QString& fileName) {
    // The log takes Windows-1252 bytes: "?" stands for a character outside the code page. Paths
    // read with the platform's separators ("C:\Users\...\kantoor.qlf" on Windows).
    return quillet::Utf8ToCp1252(QDir::toNativeSeparators(fileName).toStdString());
}

void TForm1::Button3Click() {
    C_Openfile->FileName = C_File->currentText();
    MakeHistoryPlace();
    if (!C_Openfile->Execute(dialogs_)) return;
    OpenFile(C_Openfile->FileName);
}

void TForm1::Button4Click() {
    C_Savefile->FileName = SaveDialogStart();
    if (!C_Savefile->Execute(dialogs_) || RefusedInHistory(C_Savefile->FileName)) return;
    const std::string path = FilePath(C_Savefile->FileName);
    if (const auto format = quillet::ContactsFormatForPath(path)) {
        // An export leaves C_File naming the phonebook file.
        const int contacts = quillet::ExportContacts(cells_, path, *format, {});
        Log(quillet::WindowExportLine(contacts, ShownName(C_Savefile->FileName)));
        return;
    }
    C_File->setCurrentText(QDir::toNativeSeparators(C_Savefile->FileName));
    const QString fileName = C_File->currentText();
    Log(quillet::SavedLogLine(quillet::SavePhonebookFile(cells_, FilePath(fileName)),
                              ShownName(fileName)));
    saved_.Take(cells_);
    quillet::AddRecentItem(*C_File, fileName);
    NoteFileFolder(fileName);
}

void TForm1::GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers /*shift*/, QPoint pos) {
    if (button != Qt::RightButton) return;
    // Typed text is already in the store: the cell editor writes every change at once.
    const QPoint cell = Grid->MouseToCell(pos);
    ClickedRow = cell.x() < 0 || cell.y() < 0 ? -1 : cell.y();
    if (ClickedRow >= 0) Grid->SetCurrentCell(cell.x(), ClickedRow);
    EnableRowCommands();
}

void TForm1::GridMenuKey() {
    // The keyboard points at the current cell: no current cell is a point outside every cell.
    ClickedRow = Grid->CurrentRow();
    EnableRowCommands();
    PUMenu->popup(Grid->CurrentCellGlobalPos());
}

void TForm1::EnableRowCommands() {
    const quillet::EnabledRowCommands enabled =
        quillet::RowCommandsFor(cells_, ClickedRow, CopiedRow);
    RowInsert->setEnabled(enabled.insert);
    RowCopy->setEnabled(enabled.copy);
    RowPaste->setEnabled(enabled.paste);
    RowDelete->setEnabled(enabled.remove);
}

bool TForm1::ClickedDataRow() const { return quillet::IsDataRow(ClickedRow); }

// The row commands act on ClickedRow only when it is a data row: a menu opened on the header row
// or outside every cell changes no row.

void TForm1::RowInsertClick() {
    if (ClickedDataRow()) quillet::InsertRow(cells_, ClickedRow);
}

void TForm1::RowCopyClick() {
    if (ClickedDataRow()) CopiedRow = quillet::CopyRow(cells_, ClickedRow);
}

void TForm1::RowPasteClick() {
    if (ClickedDataRow()) quillet::PasteRow(cells_, ClickedRow, CopiedRow);
}

void TForm1::RowDeleteClick() {
    if (ClickedDataRow()) quillet::DeleteRow(cells_, ClickedRow);
}

void TForm1::CleanupClick() { quillet::RemoveEmptyRows(cells_); }

void TForm1::GridSortClick() {
    // The window handles its events after the first swap and then every few milliseconds (a
    // turn of the event loop costs more than a swap), and the sort goes on with what the cells
    // then hold; the grid paints its new order once, when the sort has ended.
    const quillet::PhonebookModel::RepaintHold hold(*model_);
    std::chrono::steady_clock::time_point handled{};
    quillet::SortRows(cells_, [&handled] {
        if (std::chrono::steady_clock::now() - handled < kSortEventsEvery) return;
        QCoreApplication::processEvents();
        handled = std::chrono::steady_clock::now();
    });
}
