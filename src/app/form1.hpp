// SPDX-License-Identifier: GPL-3.0-or-later
// The program's only window: the top panel with the address box, the file-name box and the four
// command buttons, the phonebook grid, the log pane and the bottom panel with the logo.
//
// Handlers keep the names of the window's events (FormCreate, Button1Click, ...). They are thin:
// the work is done by the core on the grid store, the address and the log sink. Every button
// and menu handler runs through RunCommand, the one place where a raised error is shown. The
// controls are built and placed in form1_layout.cpp; the grid is a PhonebookView.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "app/dialogs.hpp"
#include "app/phonebook_view.hpp"
#include "app/sign_in_flow.hpp"
#include "app/transfer_guard.hpp"
#include "core/grid_snapshot.hpp"
#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"
#include "core/text.hpp"
#include "phonelink/http_request.hpp"
#include "phonelink/phonebook_link.hpp"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace quillet {
class FileDialogComponent;
class GridFind;
class GridUndo;
class OfficeSettings;
class PhonebookModel;

// The application's title: its name and the caption of every error box.
inline constexpr char kAppTitle[] = "Quillet";
}  // namespace quillet

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Runs after every control exists and before FormCreate: the place where the settings
    // component attaches itself and restores the window's geometry and remembered values.
    using LoadedHook = std::function<void(TForm1&)>;

    // The smallest size at which the top panel's controls do not overlap, with room right of
    // the four buttons for "Meer" narrowed to its menu arrow (13 px).
    static constexpr int kMinimumWidth = 559;
    static constexpr int kMinimumHeight = 330;

    // Place and size of a first run, with nothing stored.
    static constexpr int kDefaultLeft = 192;
    static constexpr int kDefaultTop = 117;
    static constexpr int kDefaultWidth = 1305;
    static constexpr int kDefaultHeight = 675;

    explicit TForm1(quillet::Dialogs& dialogs, const LoadedHook& loaded = {},
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls and components; owned by their Qt parents.
    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* C_IPList = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QComboBox* C_File = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    quillet::PhonebookView* Grid = nullptr;
    QPlainTextEdit* LogW = nullptr;
    QWidget* Panel3 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    quillet::FileDialogComponent* C_Openfile = nullptr;
    quillet::FileDialogComponent* C_Savefile = nullptr;
    QMenu* PUMenu = nullptr;
    QAction* RowInsert = nullptr;
    QAction* RowCopy = nullptr;
    QAction* RowPaste = nullptr;
    QAction* RowDelete = nullptr;
    QAction* Cleanup = nullptr;
    QAction* GridSort = nullptr;
    // Undo and find over the grid, with their keys (Ctrl+Z, Ctrl+Y / Ctrl+Shift+Z, Ctrl+F, F3).
    quillet::GridUndo* Undo = nullptr;
    quillet::GridFind* Finder = nullptr;
    QAction* EditUndo = nullptr;
    QAction* EditRedo = nullptr;
    QAction* EditFind = nullptr;
    QAction* EditFindNext = nullptr;
    // "Meer" at the right of the top panel's buttons: the office's dialogs and the language.
    QPushButton* MoreButton = nullptr;
    QMenu* MoreMenu = nullptr;

    // Window state shared by the commands.
    quillet::PhoneForm Phone;  // the telephone's form, as the last page read told it
    int ClickedRow = 0;
    std::string CopiedRow;

    // Runs first when the window is destroyed, while every control still exists. A component
    // that takes it over keeps and calls the handler it displaces.
    std::function<void()> OnDestroy;
    // Puts the program's texts in the language of code ("nl", "en") at once; none: a language
    // chosen in "Meer" is used from the next start.
    std::function<void(const QString& code)> UseLanguage;

    // The grid's cell store (rows 0..100) and the table model the view shows it through.
    quillet::PhonebookGrid& GridCells() { return cells_; }
    const quillet::PhonebookGrid& GridCells() const { return cells_; }
    quillet::PhonebookModel& GridModel() { return *model_; }
    quillet::Dialogs& FormDialogs() { return dialogs_; }
    // Signs in to telephones that ask for a password, with the keyring behind it.
    quillet::SignInFlow& SignIn() { return *signIn_; }
    // What the office dialogs remember; kept for this run until the settings component sets
    // the store.
    quillet::OfficeSettings& Office() { return *office_; }
    void SetOfficeSettings(std::unique_ptr<quillet::OfficeSettings> settings);

    // Writes grid to the telephone at address as "Schrijf naar toestel" writes the window's
    // grid: signed in when the telephone asks, what it held kept first. True when written.
    bool WriteDirectoryTo(const QString& address, const quillet::PhonebookGrid& grid);
    // Reads the directory of the telephone at address into grid as "Haal op van toestel" reads
    // it, signed in when the telephone asks. True when read.
    bool FetchDirectoryFrom(const QString& address, quillet::PhonebookGrid& grid);
    // The telephone at address now holds written (written there by another command than
    // "Schrijf naar toestel"): the grid's entries become written's, the header row stays, the
    // address box names that telephone, and the grid counts as written.
    void ShowWritten(const QString& address, const quillet::PhonebookGrid& written);

    // grid was written to telephones (every one of a list): the window's cells count as saved
    // while they hold what was written.
    void NoteWritten(const quillet::PhonebookGrid& grid) { saved_.Take(grid); }

    // Appends the text (Windows-1252 bytes; line breaks make several lines) as a new line of
    // LogW, then handles every waiting event.
    void Log(const std::string& text);
    // A log sink for the core that forwards to Log.
    quillet::LogSink Logger();

    // Runs a command as one undo step; an exception it raises is shown in the error box
    // captioned with the application's title, and the program goes on.
    void RunCommand(const std::function<void()>& command);
    // Every command that puts other content into the whole grid (a fetch, a load, an import, a
    // kept version) asks this first, and so does closing: with edits neither saved nor written
    // since the grid was last loaded, fetched, saved or written, the user is asked as on closing
    // ("Opslaan..." saves first). True when the command may go on.
    bool MayDropEdits();

    // Window events.
    void FormCreate();
    void FormResize();

    // Commands of the top panel.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    // Loads a phonebook file into the grid, or imports a contacts file (".vcf", ".vcard",
    // ".csv"); only a phonebook file's name goes to C_File.
    void OpenFile(const QString& fileName);
    // The program's arguments (its name left out): exactly one that names an existing file is
    // opened as "Laad uit bestand" opens it (a double-click on a backup); anything else is
    // ignored.
    void OpenStartFile(const QStringList& arguments);

    // Mouse press in the grid (pos in Grid's coordinates); for a right click it runs before
    // PUMenu opens.
    void GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    // The menu key or Shift+F10 in the grid: PUMenu opens at the current cell and acts on the
    // current row, as after a right click on it.
    void GridMenuKey();

    // Commands of the grid's context menu.
    void RowInsertClick();
    void RowCopyClick();
    void RowPasteClick();
    void RowDeleteClick();
    void CleanupClick();
    void GridSortClick();

protected:
    // Qt's language-change event: every text again, in the new language (form1_texts.cpp).
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A file dropped on the window is opened as OpenFile does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateComponents();
    void CreateTopPanel(QWidget* parent);
    void CreateGrid(QWidget* parent);
    void CreateLog(QWidget* parent);
    void CreateBottomPanel(QWidget* parent);
    void CreateDialogs();
    void CreateMenu();
    void CreateEditActions();
    // The texts of the window's controls, menus and file dialogs (form1_texts.cpp).
    void SetTexts();
    void SetTabOrder();
    void PlaceRightAnchored();
    // True when ClickedRow names a data row, the only rows the row commands act on.
    bool ClickedDataRow() const;
    // Enables the four row commands for ClickedRow.
    void EnableRowCommands();
    // A file name as the file system takes it.
    static std::string FilePath(const QString& fileName);
    // A file name (or a line naming one) as a log line shows it: the platform's separators, in
    // Windows-1252 bytes.
    static std::string ShownName(const QString& fileName);
    // The log sink for a core routine that names the file by its file system bytes: the line
    // shows the name as ShownName does.
    quillet::LogSink FileLogger(const QString& fileName);
    // A write asks before an empty directory wipes the telephone's entries (Nee: nothing is
    // sent), then keeps what the telephone held, in the history folder, and logs where; when it
    // cannot, nothing is sent. (form1_history.cpp)
    quillet::WriteSafety KeepPrevious(const std::string& address);
    // Kept versions are never saved over: the save dialog starts in the last folder outside the
    // history folder instead of at a kept file, and a save into the history folder is refused
    // with an error box (true). (form1_history.cpp)
    QString SaveDialogStart() const;
    bool RefusedInHistory(const QString& fileName);
    // Remembers the folder of a file loaded or saved, unless it is the history folder.
    void NoteFileFolder(const QString& fileName);
    // The history folder, so that the open dialog offers its place before the first write too.
    void MakeHistoryPlace();
    // The phone link's log sink, repaint hook and cancel hook.
    quillet::HttpContext PhoneLink();
    // Runs a fetch or a write with the address of C_IPList: signed in when the telephone asks,
    // each request with a busy pointer and no input; a close asked for meanwhile follows once it
    // has ended. An address that worked goes to the top of C_IPList's list. A line in plain words
    // follows the phone link's lines (writes: the attempt is a write).
    bool RunTransfer(const quillet::SignInFlow::Attempt& attempt, bool writes);

    quillet::Dialogs& dialogs_;
    quillet::PhonebookGrid cells_;
    // The cells as last loaded, fetched, saved or written.
    quillet::GridSnapshot saved_;
    quillet::TransferState transfer_;
    QString lastFolderOutsideHistory_;  // empty until a file outside it was loaded or saved
    std::unique_ptr<quillet::SignInFlow> signIn_;
    std::unique_ptr<quillet::OfficeSettings> office_;
    // Declared after cells_ so it is destroyed first: it is the store's observer.
    std::unique_ptr<quillet::PhonebookModel> model_;
};
