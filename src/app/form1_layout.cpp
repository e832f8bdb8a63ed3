// SPDX-License-Identifier: GPL-3.0-or-later
// Building the window's controls and their places.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/cell_delegate.hpp"
#include "app/edit_keys.hpp"
#include "app/file_dialog_component.hpp"
#include "app/form1.hpp"
#include "app/grid_find.hpp"
#include "app/grid_undo.hpp"
#include "app/label_fit.hpp"
#include "app/office/more_button.hpp"
#include "app/office/more_menu.hpp"
#include "app/office/number_settings.hpp"
#include "app/phonebook_model.hpp"
#include "app/phonebook_view.hpp"
#include "core/phone_history.hpp"

namespace {

// Heights of the stacked parts; the grid takes the rest.
constexpr int kTopPanelHeight = 73;
constexpr int kLogHeight = 89;
constexpr int kBottomPanelHeight = 68;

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

}  // namespace

namespace quillet {

void FitWidth(QLabel* label) { label->resize(label->sizeHint().width(), label->height()); }

void FitBefore(QLabel* label, int boxLeft) {
    constexpr int kGap = 2;
    constexpr int kSmallestPixels = 9;
    const int room = boxLeft - label->x() - kGap;
    QFont font = label->font();
    while (label->sizeHint().width() > room && font.pixelSize() > kSmallestPixels) {
        font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
    }
    if (label->sizeHint().width() > room) {
        const QString whole = label->text();
        label->setToolTip(whole);
        label->setAccessibleName(whole);
        label->setText(label->fontMetrics().elidedText(whole, Qt::ElideRight, room));
    }
    label->resize(std::min(label->sizeHint().width(), room), label->height());
}

}  // namespace quillet

void TForm1::CreateComponents() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quillet SPA 922"));
    setWindowIcon(QIcon(QStringLiteral(":/quillet/quillet.png")));
    // A phonebook or contacts file dropped on the window is opened.
    setAcceptDrops(true);
    setFont(WindowFont());
    setMinimumSize(kMinimumWidth, kMinimumHeight);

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
    CreateEditActions();
    quillet::AddMoreMenu(*this);
    SetTexts();
    SetTabOrder();
}

void TForm1::CreateTopPanel(QWidget* parent) {
    Panel1 = MakePanel(parent, "Panel1", kTopPanelHeight, kGreen);
    // Their texts are set by SetTexts, in the window's language.
    Label1 = MakeLabel(Panel1, "Label1", {}, {16, 16, 51, 13});
    Label2 = MakeLabel(Panel1, "Label2", {}, {16, 40, 42, 13});
    C_IPList = MakeComboBox(Panel1, "C_IPList", {80, 8, 169, 21});
    Button1 = MakeButton(Panel1, "Button1", {}, {264, 8, 129, 25});
    Button2 = MakeButton(Panel1, "Button2", {}, {400, 8, 137, 25});
    C_File = MakeComboBox(Panel1, "C_File", {80, 40, 169, 21});
    // A screen reader names each box by its label.
    Label1->setBuddy(C_IPList);
    Label2->setBuddy(C_File);
    Button3 = MakeButton(Panel1, "Button3", {}, {264, 40, 129, 25});
    Button4 = MakeButton(Panel1, "Button4", {}, {400, 40, 137, 25});

    // Right of the four buttons, moving none of them.
    MoreButton = new quillet::MoreButton(tr("&Meer"), {544, 8, 65, 25}, Panel1);
    MoreButton->setObjectName(QStringLiteral("MoreButton"));
    MoreButton->setAutoDefault(false);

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
    model_->SetPhoneForm(&Phone);
    // The check marks numbers by the profile kept with the office settings.
    model_->SetNumberRules([this] { return quillet::WindowNumberRules(*this); });
    Grid = new quillet::PhonebookView(*model_, cells_, parent);
    // A mouse press reaches GridMouseDown; a right click then opens PUMenu.
    connect(Grid, &quillet::PhonebookView::MousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos) {
                RunCommand([&] { GridMouseDown(button, modifiers, pos); });
            });
    connect(Grid, &quillet::PhonebookView::MenuRequested, this,
            [this](QPoint globalPos) { PUMenu->popup(globalPos); });
    connect(Grid, &quillet::PhonebookView::KeyMenuRequested, this,
            [this] { RunCommand([this] { GridMenuKey(); }); });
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
    Image1->setAccessibleName(QStringLiteral("Quillet"));
    Image1->setGeometry(-8, 0, 241, 65);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    StaticText1 = MakeLabel(Panel3, "StaticText1", {}, {360, 16, 172, 17});
    StaticText2 = MakeLabel(Panel3, "StaticText2",
                            QStringLiteral("E-mail: support@quillet.invalid"), {416, 40, 112, 17});
    quillet::FitWidth(StaticText2);
}

void TForm1::CreateDialogs() {
    // Titles and filter names are set by SetTexts.
    quillet::FileDialogSettings open;
    open.filterDescription = "Quillet File";
    open.filterPattern = "*.qlf";
    open.defaultExt = "qlf";
    open.hideReadOnly = true;
    open.resizable = true;
    open.fileMustExist = false;
    open.overwritePrompt = false;

    quillet::FileDialogSettings save = open;
    save.moreFilters = {{"CSV", "*.csv", "csv"}, {"vCard", "*.vcf", "vcf"}};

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
    // Captions: SetTexts.
    RowInsert = add("RowInsert", {}, &TForm1::RowInsertClick);
    RowCopy = add("RowCopy", {}, &TForm1::RowCopyClick);
    RowPaste = add("RowPaste", {}, &TForm1::RowPasteClick);
    RowDelete = add("RowDelete", {}, &TForm1::RowDeleteClick);
    Cleanup = add("Cleanup", {}, &TForm1::CleanupClick);
    GridSort = add("GridSort", {}, &TForm1::GridSortClick);
}

void TForm1::CreateEditActions() {
    Undo = new quillet::GridUndo(cells_, this);
    Finder = new quillet::GridFind(cells_, *Grid, dialogs_, this);
    if (auto* delegate = qobject_cast<quillet::CellDelegate*>(Grid->itemDelegate())) {
        connect(delegate, &quillet::CellDelegate::EditorOpened, Undo,
                &quillet::GridUndo::EditorOpened);
        connect(delegate, &quillet::CellDelegate::EditorClosed, Undo,
                &quillet::GridUndo::EditorClosed);
        connect(delegate, &quillet::CellDelegate::EditCancelled, Undo,
                [this](const QModelIndex& cell) {
                    Undo->CancelEdit(quillet::PhonebookModel::StoreCol(cell.column()),
                                     quillet::PhonebookModel::StoreRow(cell.row()));
                });
    }
    // The keys reach the window's actions wherever the focus is: the two boxes first undo their
    // own typing; the log pane has none (its lines come from the program).
    LogW->setUndoRedoEnabled(false);
    new quillet::UndoKeysToWindow(LogW);
    // An editable combo box keeps the focus itself and hands its keys to its line edit.
    new quillet::UndoKeysToWindow(C_IPList, C_IPList->lineEdit());
    new quillet::UndoKeysToWindow(C_File, C_File->lineEdit());
    // Window-wide keys: the actions belong to the window and show in no menu.
    const auto add = [this](const char* name, QList<QKeySequence> keys, auto handler) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        addAction(action);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    EditUndo = add("EditUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { Undo->Undo(); });
    EditRedo =
        add("EditRedo",
            {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
            [this] { Undo->Redo(); });
    EditFind = add("EditFind", {QKeySequence(Qt::CTRL | Qt::Key_F)}, [this] { Finder->Find(); });
    EditFindNext = add("EditFindNext", {QKeySequence(Qt::Key_F3)}, [this] { Finder->FindNext(); });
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
    // "Meer" comes after the grid, so the order from the address to the grid stays as it was;
    // Alt+M reaches it from anywhere.
    QWidget::setTabOrder(Grid, MoreButton);
}

void TForm1::PlaceRightAnchored() {
    // Right edges as designed: 18 and 22 pixels from the panel's right edge.
    constexpr int kText1Right = kDesignWidth - (360 + 172);
    constexpr int kText2Right = kDesignWidth - (416 + 112);
    const int width = Panel3->width() > 0 ? Panel3->width() : kDesignWidth;
    StaticText1->move(width - kText1Right - StaticText1->width(), StaticText1->y());
    StaticText2->move(width - kText2Right - StaticText2->width(), StaticText2->y());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel3 && event->type() == QEvent::Resize) PlaceRightAnchored();
    return QMainWindow::eventFilter(watched, event);
}
