#include "app/form1.hpp"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "app/cell_delegate.hpp"
#include "app/file_dialog_component.hpp"
#include "app/phonebook_model.hpp"
#include "core/cp1252.hpp"
#include "core/error_text.hpp"
#include "core/phonebook_file.hpp"
#include "core/row_commands.hpp"
#include "phonelink/phonebook_link.hpp"

namespace {

// Heights of the stacked parts; the grid takes the rest.
constexpr int kTopPanelHeight = 73;
constexpr int kLogHeight = 89;
constexpr int kBottomPanelHeight = 68;
constexpr int kRowHeight = 24;
constexpr int kNumberColWidth = 50;
constexpr int kDesignColWidth = 150;

// The panels are laid out for this client width; right-anchored controls keep their distance
// from the right edge as it was at this width.
constexpr int kDesignWidth = 550;

const QColor kGreen(0, 128, 0);
const QColor kMoneyGreen(192, 220, 192);
const QColor kWhite(255, 255, 255);

QFont WindowFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QWidget* MakePanel(QWidget* parent, const char* name, int height, const QColor& colour) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedHeight(height);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    return panel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(rect);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect rect) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    button->setAutoDefault(false);
    return button;
}

QComboBox* MakeComboBox(QWidget* parent, const char* name, QRect rect) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // Only the settings component fills the list; typing never adds an item.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(rect);
    return box;
}

// Texts sized to their content, as labels do by default, so no font clips them.
void FitWidth(QLabel* label) { label->resize(label->sizeHint().width(), label->height()); }

}  // namespace

TForm1::TForm1(quillet::Dialogs& dialogs, const LoadedHook& loaded, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
    CreateComponents();

    move(kDefaultLeft, kDefaultTop);
    resize(kDefaultWidth, kDefaultHeight);
    setWindowState(Qt::WindowNoState);
    if (loaded) loaded(*this);

    FormCreate();
}

TForm1::~TForm1() {
    if (OnDestroy) OnDestroy();
    // The controls go before the grid store and its model, so an open cell editor never
    // outlives the model it writes to.
    std::unique_ptr<QWidget> client(takeCentralWidget());
}

void TForm1::CreateComponents() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quillet SPA 922"));
    setWindowIcon(QIcon(QStringLiteral(":/quillet/quillet.png")));
    setFont(WindowFont());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Form1Client"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(client);

    CreateTopPanel(client);
    CreateGrid(client);
    CreateLog(client);
    CreateBottomPanel(client);
    layout->addWidget(Panel1);
    layout->addWidget(Grid, 1);
    layout->addWidget(LogW);
    layout->addWidget(Panel3);

    CreateDialogs();
    CreateMenu();
    SetTabOrder();
}

void TForm1::CreateTopPanel(QWidget* parent) {
    Panel1 = MakePanel(parent, "Panel1", kTopPanelHeight, kGreen);
    Label1 = MakeLabel(Panel1, "Label1", QStringLiteral("Toestel IP:"), {16, 16, 51, 13});
    Label2 = MakeLabel(Panel1, "Label2", QStringLiteral("Bestand:"), {16, 40, 42, 13});
    FitWidth(Label1);
    FitWidth(Label2);

    C_IPList = MakeComboBox(Panel1, "C_IPList", {80, 8, 169, 21});
    C_IPList->setToolTip(QStringLiteral("IP-adres van het Toestel  (bv: 10..0.2.173)"));
    Button1 =
        MakeButton(Panel1, "Button1", QStringLiteral("Haal op van toestel"), {264, 8, 129, 25});
    Button2 =
        MakeButton(Panel1, "Button2", QStringLiteral("Schrijf naar toestel"), {400, 8, 137, 25});
    C_File = MakeComboBox(Panel1, "C_File", {80, 40, 169, 21});
    Button3 = MakeButton(Panel1, "Button3", QStringLiteral("Laad uit bestand"), {264, 40, 129, 25});
    Button4 =
        MakeButton(Panel1, "Button4", QStringLiteral("Schrijf naar bestand"), {400, 40, 137, 25});

    connect(Button1, &QPushButton::clicked, this,
            [this] { RunCommand([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { RunCommand([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this,
            [this] { RunCommand([this] { Button3Click(); }); });
    connect(Button4, &QPushButton::clicked, this,
            [this] { RunCommand([this] { Button4Click(); }); });
}

void TForm1::CreateGrid(QWidget* parent) {
    model_ = std::make_unique<quillet::PhonebookModel>(cells_);

    Grid = new QTableView(parent);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(model_.get());
    Grid->setItemDelegate(new quillet::CellDelegate(Grid));
    Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Grid->setTabKeyNavigation(true);
    Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setShowGrid(true);
    Grid->setCornerButtonEnabled(false);
    Grid->setWordWrap(false);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Store column 0: the entry numbers, 50 pixels wide; rows are 24 pixels and not sizable.
    QHeaderView* numbers = Grid->verticalHeader();
    numbers->setMinimumSectionSize(kRowHeight);
    numbers->setDefaultSectionSize(kRowHeight);
    numbers->setSectionResizeMode(QHeaderView::Fixed);
    numbers->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    numbers->setHighlightSections(false);

    // Store row 0: the header texts; column widths may be dragged.
    QHeaderView* header = Grid->horizontalHeader();
    header->setFixedHeight(kRowHeight);
    header->setDefaultSectionSize(kDesignColWidth);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    SetColWidth(0, kNumberColWidth);

    // Mouse presses reach GridMouseDown; a right click then opens PUMenu.
    for (QAbstractItemView* part :
         {static_cast<QAbstractItemView*>(Grid), static_cast<QAbstractItemView*>(header),
          static_cast<QAbstractItemView*>(numbers)}) {
        part->viewport()->installEventFilter(this);
        part->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(part, &QWidget::customContextMenuRequested, this,
                [this, part](QPoint pos) { OpenGridMenu(part->viewport(), pos); });
    }
}

void TForm1::CreateLog(QWidget* parent) {
    LogW = new QPlainTextEdit(parent);
    LogW->setObjectName(QStringLiteral("LogW"));
    LogW->setFixedHeight(kLogHeight);
    LogW->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    LogW->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LogW->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LogW->setFocusPolicy(Qt::ClickFocus);  // editable, but not a tab stop
    QPalette palette = LogW->palette();
    palette.setColor(QPalette::Base, kMoneyGreen);
    LogW->setPalette(palette);
    // The initial content is one empty line: an empty document has exactly that.
}

void TForm1::CreateBottomPanel(QWidget* parent) {
    Panel3 = MakePanel(parent, "Panel3", kBottomPanelHeight, kWhite);
    Panel3->installEventFilter(this);

    Image1 = new QLabel(Panel3);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(-8, 0, 241, 65);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Decoded at the size it is shown, keeping its aspect ratio: the JPEG reader then scales
    // while decoding, cheaper than decoding the whole picture and scaling it down afterwards.
    QImageReader logo(QStringLiteral(":/quillet/logo.jpg"));
    logo.setScaledSize(logo.size().scaled(Image1->size(), Qt::KeepAspectRatio));
    const QImage picture = logo.read();
    if (!picture.isNull()) Image1->setPixmap(QPixmap::fromImage(picture));

    StaticText1 =
        MakeLabel(Panel3, "StaticText1", QStringLiteral("Quillet - telephone directory editor"),
                  {360, 16, 172, 17});
    StaticText2 = MakeLabel(Panel3, "StaticText2", QStringLiteral("Mail: support@quillet.invalid"),
                            {416, 40, 112, 17});
    FitWidth(StaticText1);
    FitWidth(StaticText2);
    PlaceRightAnchored();
}

void TForm1::CreateDialogs() {
    quillet::FileDialogSettings open;
    open.title = "Laad uit bestand";
    open.filterDescription = "Quillet File";
    open.filterPattern = "*.qlf";
    open.defaultExt = "qlf";
    open.hideReadOnly = true;
    open.resizable = true;
    open.fileMustExist = false;
    open.overwritePrompt = false;

    quillet::FileDialogSettings save = open;
    save.title = "Schrijf naar bestand";

    using Kind = quillet::FileDialogComponent::Kind;
    C_Openfile = new quillet::FileDialogComponent(Kind::Open, open, this);
    C_Openfile->setObjectName(QStringLiteral("C_Openfile"));
    C_Savefile = new quillet::FileDialogComponent(Kind::Save, save, this);
    C_Savefile->setObjectName(QStringLiteral("C_Savefile"));
}

void TForm1::CreateMenu() {
    PUMenu = new QMenu(this);
    PUMenu->setObjectName(QStringLiteral("PUMenu"));

    const auto add = [this](const char* name, const QString& caption, void (TForm1::*handler)()) {
        QAction* action = PUMenu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
        return action;
    };
    RowInsert = add("RowInsert", QStringLiteral("Rij Invoegen"), &TForm1::RowInsertClick);
    RowCopy = add("RowCopy", QStringLiteral("Rij Kopiëren"), &TForm1::RowCopyClick);
    RowPaste = add("RowPaste", QStringLiteral("Rij Plakken"), &TForm1::RowPasteClick);
    RowDelete = add("RowDelete", QStringLiteral("Rij Verwijderen"), &TForm1::RowDeleteClick);
    Cleanup = add("Cleanup", QStringLiteral("Lege rijen opschonen"), &TForm1::CleanupClick);
    GridSort = add("GridSort", QStringLiteral("Sorteren"), &TForm1::GridSortClick);
}

void TForm1::SetTabOrder() {
    // Top panel first (address, fetch, write, file, load, save), then the grid. The log pane
    // and the static texts take no focus from the Tab key.
    QWidget::setTabOrder(C_IPList, Button1);
    QWidget::setTabOrder(Button1, Button2);
    QWidget::setTabOrder(Button2, C_File);
    QWidget::setTabOrder(C_File, Button3);
    QWidget::setTabOrder(Button3, Button4);
    QWidget::setTabOrder(Button4, Grid);
}

void TForm1::PlaceRightAnchored() {
    // Right edges as designed: 18 and 22 pixels from the panel's right edge.
    constexpr int kText1Right = kDesignWidth - (360 + 172);
    constexpr int kText2Right = kDesignWidth - (416 + 112);
    const int width = Panel3->width() > 0 ? Panel3->width() : kDesignWidth;
    StaticText1->move(width - kText1Right - StaticText1->width(), StaticText1->y());
    StaticText2->move(width - kText2Right - StaticText2->width(), StaticText2->y());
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
        command();
    } catch (const std::exception& error) {
        dialogs_.ShowError(quillet::kAppTitle, quillet::ErrorBoxText(error.what()));
    }
}

int TForm1::ColWidth(int col) const {
    if (col == 0) return Grid->verticalHeader()->minimumWidth();
    return Grid->columnWidth(quillet::PhonebookModel::ModelCol(col));
}

void TForm1::SetColWidth(int col, int width) {
    width = std::max(width, 0);  // a window narrower than the fixed parts gives no negative width
    if (col == 0) {
        Grid->verticalHeader()->setFixedWidth(width);
    } else {
        Grid->setColumnWidth(quillet::PhonebookModel::ModelCol(col), width);
    }
}

QPoint TForm1::MouseToCell(QPoint gridPos) const {
    const QRect cells = Grid->viewport()->geometry();
    const QRect header = Grid->horizontalHeader()->geometry();
    const QRect numbers = Grid->verticalHeader()->geometry();

    int col = -1;
    if (gridPos.x() >= numbers.left() && gridPos.x() <= numbers.right()) {
        col = 0;
    } else if (gridPos.x() >= cells.left() && gridPos.x() <= cells.right()) {
        const int modelCol = Grid->columnAt(gridPos.x() - cells.left());
        if (modelCol >= 0) col = quillet::PhonebookModel::StoreCol(modelCol);
    }
    int row = -1;
    if (gridPos.y() >= header.top() && gridPos.y() <= header.bottom()) {
        row = 0;
    } else if (gridPos.y() >= cells.top() && gridPos.y() <= cells.bottom()) {
        const int modelRow = Grid->rowAt(gridPos.y() - cells.top());
        if (modelRow >= 0) row = quillet::PhonebookModel::StoreRow(modelRow);
    }
    return {col, row};
}

void TForm1::FormCreate() {
    const int w = (width() - 84) / 2;
    SetColWidth(1, w);
    SetColWidth(2, w);
    SetColWidth(0, kNumberColWidth);
    cells_.InitLayout();
}

void TForm1::FormResize() {
    const int w = (width() - 90) / 2;
    SetColWidth(1, w);
    SetColWidth(2, w);
    SetColWidth(0, kNumberColWidth);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel3 && event->type() == QEvent::Resize) {
        PlaceRightAnchored();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* press = static_cast<QMouseEvent*>(event);
        if (widget && Grid->isAncestorOf(widget)) {
            const QPoint pos = widget->mapTo(Grid, press->position().toPoint());
            RunCommand([&] { GridMouseDown(press->button(), press->modifiers(), pos); });
            // A right click leaves the current cell, its editor and the selection as they are.
            if (press->button() == Qt::RightButton) {
                QWidget* focus = QApplication::focusWidget();
                if (focus != Grid && !Grid->isAncestorOf(focus))
                    Grid->setFocus(Qt::MouseFocusReason);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::OpenGridMenu(QWidget* from, QPoint pos) { PUMenu->popup(from->mapToGlobal(pos)); }

void TForm1::Button1Click() { quillet::FetchDirectory(PhoneLink(), cells_, Phone, AddressText()); }

void TForm1::Button2Click() { quillet::PushDirectory(PhoneLink(), cells_, Phone, AddressText()); }

std::string TForm1::AddressText() const {
    return quillet::Utf8ToCp1252(C_IPList->currentText().toStdString());
}

quillet::HttpContext TForm1::PhoneLink() {
    // While a transfer waits the window repaints, but takes no input: no command can start in
    // the middle of a request.
    return {Logger(), [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }};
}

std::string TForm1::FileNameText() const {
    return QFile::encodeName(C_File->currentText()).toStdString();
}

quillet::LogSink TForm1::FileLogger(const std::string& fileName) {
    // The log takes Windows-1252 bytes; the name is shown as C_File shows it, with "?" for a
    // character outside the code page. The rest of each line is ASCII.
    const std::string shown =
        quillet::Utf8ToCp1252(QFile::decodeName(QByteArray::fromStdString(fileName)).toStdString());
    return [this, fileName, shown](const std::string& line) {
        if (line.size() >= fileName.size() &&
            line.compare(line.size() - fileName.size(), fileName.size(), fileName) == 0) {
            Log(line.substr(0, line.size() - fileName.size()) + shown);
        } else {
            Log(line);
        }
    };
}

void TForm1::Button3Click() {
    C_Openfile->FileName = FileNameText();
    if (!C_Openfile->Execute(dialogs_)) return;
    // The chosen name stays in C_File even when the load fails.
    C_File->setCurrentText(QFile::decodeName(QByteArray::fromStdString(C_Openfile->FileName)));
    const std::string fileName = FileNameText();
    quillet::LoadPhonebookFile(cells_, fileName, FileLogger(fileName));
}

void TForm1::Button4Click() {
    C_Savefile->FileName = FileNameText();
    if (!C_Savefile->Execute(dialogs_)) return;
    C_File->setCurrentText(QFile::decodeName(QByteArray::fromStdString(C_Savefile->FileName)));
    const std::string fileName = FileNameText();
    quillet::SavePhonebookFile(cells_, fileName, FileLogger(fileName));
}

void TForm1::GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers /*shift*/, QPoint pos) {
    if (button != Qt::RightButton) return;
    // Typed text is already in the store: the cell editor writes every change at once.
    const QPoint cell = MouseToCell(pos);
    ClickedRow = cell.x() < 0 || cell.y() < 0 ? -1 : cell.y();
    if (ClickedRow >= 0) SetCurrentRow(ClickedRow);

    const quillet::EnabledRowCommands enabled =
        quillet::RowCommandsFor(cells_, ClickedRow, CopiedRow);
    RowInsert->setEnabled(enabled.insert);
    RowCopy->setEnabled(enabled.copy);
    RowPaste->setEnabled(enabled.paste);
    RowDelete->setEnabled(enabled.remove);
}

int TForm1::CurrentRow() const {
    if (headerEditor_ && headerEditor_->isVisible()) return 0;
    const QModelIndex current = Grid->currentIndex();
    return current.isValid() ? quillet::PhonebookModel::StoreRow(current.row()) : -1;
}

void TForm1::SetCurrentRow(int row) {
    const QModelIndex current = Grid->currentIndex();
    int col = headerEditorCol_;
    if (current.isValid()) col = quillet::PhonebookModel::StoreCol(current.column());

    if (row == 0) {
        // No data cell is current while the header row is: its editor closes, text stored.
        Grid->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        ShowHeaderEditor(col);
        return;
    }
    const QModelIndex target = GridModel().index(quillet::PhonebookModel::ModelRow(row),
                                                 quillet::PhonebookModel::ModelCol(col));
    if (target != current) Grid->setCurrentIndex(target);
}

void TForm1::ShowHeaderEditor(int col) {
    QHeaderView* header = Grid->horizontalHeader();
    if (!headerEditor_) {
        headerEditor_ = new QLineEdit(header->viewport());
        headerEditor_->setObjectName(QStringLiteral("HeaderEditor"));
        headerEditor_->setFrame(false);
        // Like the cell editor, every change reaches the store at once.
        connect(headerEditor_, &QLineEdit::textEdited, this, [this](const QString& text) {
            cells_.SetCell(headerEditorCol_, 0, quillet::Utf8ToCp1252(text.toStdString()));
        });
        connect(model_.get(), &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation, int first, int last) {
                    const int modelCol = quillet::PhonebookModel::ModelCol(headerEditorCol_);
                    if (orientation == Qt::Horizontal && first <= modelCol && modelCol <= last)
                        HeaderTextChanged(headerEditorCol_);
                });
        connect(header, &QHeaderView::sectionResized, this, [this] { PlaceHeaderEditor(); });
        connect(header, &QHeaderView::geometriesChanged, this, [this] { PlaceHeaderEditor(); });
        connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { PlaceHeaderEditor(); });
        // A data cell that becomes current takes over from the header row.
        connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    if (current.isValid()) HideHeaderEditor();
                });
    }
    headerEditorCol_ = col;
    headerEditor_->setText(
        QString::fromStdString(quillet::Cp1252ToUtf8(cells_.Cell(headerEditorCol_, 0))));
    PlaceHeaderEditor();
    headerEditor_->show();
    headerEditor_->setFocus(Qt::MouseFocusReason);
}

void TForm1::HideHeaderEditor() {
    if (headerEditor_) headerEditor_->hide();
}

void TForm1::PlaceHeaderEditor() {
    if (!headerEditor_) return;
    const QHeaderView* header = Grid->horizontalHeader();
    const int modelCol = quillet::PhonebookModel::ModelCol(headerEditorCol_);
    headerEditor_->setGeometry(header->sectionViewportPosition(modelCol), 0,
                               header->sectionSize(modelCol), header->viewport()->height());
}

void TForm1::HeaderTextChanged(int col) {
    if (!headerEditor_) return;
    const QString text = QString::fromStdString(quillet::Cp1252ToUtf8(cells_.Cell(col, 0)));
    // Echoes of the editor's own keystrokes change nothing; another writer's text replaces it.
    if (headerEditor_->text() == text) return;
    const int cursor = headerEditor_->cursorPosition();
    headerEditor_->setText(text);
    headerEditor_->setCursorPosition(cursor);
}

bool TForm1::ClickedDataRow() const { return quillet::IsDataRow(ClickedRow); }

// The row commands act on ClickedRow only when it is a data row; a menu opened without a right
// click on one (the keyboard's menu key) changes nothing.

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
    // The window repaints and takes input between two swaps; the sort goes on with what the
    // cells then hold.
    quillet::SortRows(cells_, [] { QCoreApplication::processEvents(); });
}
