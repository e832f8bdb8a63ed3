// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/phonebook_model.hpp"

#include <QColor>
#include <QStringList>
#include <algorithm>

#include "app/window_texts.hpp"
#include "core/cp1252.hpp"
#include "core/entered_text.hpp"

namespace quillet {

namespace {

// Shows a PhonebookGrid as an editable Qt table: the grid's row 0 and its entry column become the
// headers, the rest the cells. An edit goes from setData to the grid, whose observer calls
// CellChanged, which tells the views; a change made directly in the grid takes the same path.
// Changes also mark the findings stale, and they are worked out again when a view next asks for a
// cell's colour or tooltip. The model keeps only a reference, so the grid must outlive it.
QString Decode(const std::string& bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }

constexpr QRgb kProblemBackground = 0xffffcccc;  // light red
constexpr QRgb kWarningBackground = 0xfffffac8;  // light yellow

}  // namespace

PhonebookModel::PhonebookModel(PhonebookGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {
    grid_.SetObserver([this](int col, int row) { CellChanged(col, row); });
}

// The observer holds a pointer to this model; left in place, the grid's next change would call an
// object that is gone.
PhonebookModel::~PhonebookModel() { grid_.SetObserver({}); }

// A table's cells have no children, so a valid parent gives 0. A grid of 100 rows gives 99 here,
// as row 0 holds the headings.
int PhonebookModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.RowCount() - 1;
}

int PhonebookModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.ColCount() - 1;
}

QVariant PhonebookModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::BackgroundRole || role == Qt::ToolTipRole) return MarkData(index, role);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return Decode(grid_.Cell(StoreCol(index.column()), StoreRow(index.row())));
}

bool PhonebookModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const int col = StoreCol(index.column());
    std::string cell = EnteredTextToCell(value.toString().toStdString());
    if (col == PhonebookGrid::kNameColumn) cell = EnteredName(std::move(cell));
    // The grid's observer reports the change as dataChanged.
    grid_.SetCell(col, StoreRow(index.row()), std::move(cell));
    return true;
}

const std::vector<Finding>& PhonebookModel::Findings() const {
    const PhoneForm noForm{};
    const PhoneForm& form = form_ ? *form_ : noForm;
    std::shared_ptr<const NumberRules> numbers = numbers_ ? numbers_() : nullptr;
    if (findingsStale_ || form.maxLengths != checkedLengths_ || numbers != checkedNumbers_) {
        findings_ = CheckDirectory(grid_, form, numbers.get());
        checkedLengths_ = form.maxLengths;
        checkedNumbers_ = std::move(numbers);
        findingsStale_ = false;
    }
    return findings_;
}

void PhonebookModel::NumbersChanged() {
    findingsStale_ = true;
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant PhonebookModel::MarkData(const QModelIndex& index, int role) const {
    const int entry = StoreRow(index.row());
    const int col = StoreCol(index.column());
    bool problem = false;
    bool marked = false;
    QStringList reasons;
    for (const Finding& finding : Findings()) {
        if (finding.entry != entry) continue;
        if (std::find(finding.columns.begin(), finding.columns.end(), col) == finding.columns.end())
            continue;
        marked = true;
        // One problem is enough for red, however many warnings the cell also has; the tooltip
        // lists the reasons of both kinds.
        problem = problem || finding.severity == FindingSeverity::Problem;
        reasons << FindingText(finding);
    }
    if (!marked) return {};
    if (role == Qt::ToolTipRole) return reasons.join(QLatin1Char('\n'));
    return QColor::fromRgb(problem ? kProblemBackground : kWarningBackground);
}

QVariant PhonebookModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) return HeaderText(grid_.Cell(StoreCol(section), 0));
    return Decode(grid_.Cell(PhonebookGrid::kEntryColumn, StoreRow(section)));
}

Qt::ItemFlags PhonebookModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void PhonebookModel::CellChanged(int col, int row) {
    const int modelRow = ModelRow(row);
    const int modelCol = ModelCol(col);
    if (row == 0) {
        if (col != PhonebookGrid::kEntryColumn)
            emit headerDataChanged(Qt::Horizontal, modelCol, modelCol);
        return;
    }
    if (col == PhonebookGrid::kEntryColumn) {
        if (modelRow < rowCount()) emit headerDataChanged(Qt::Vertical, modelRow, modelRow);
        return;
    }
    findingsStale_ = true;
    if (repaintHolds_ > 0) return;
    if (!marksRepaintPosted_) {
        // Runs before the view paints: a repaint is posted at a lower priority.
        marksRepaintPosted_ = true;
        QMetaObject::invokeMethod(this, &PhonebookModel::RepaintChangedMarks, Qt::QueuedConnection);
    }
    // Store row 100 has no visible row.
    if (modelRow >= rowCount()) return;
    const QModelIndex cell = index(modelRow, modelCol);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

PhonebookModel::RepaintHold::RepaintHold(PhonebookModel& model) : model_(model) {
    ++model_.repaintHolds_;
}

PhonebookModel::RepaintHold::~RepaintHold() {
    if (--model_.repaintHolds_ > 0) return;
    model_.shownFindings_ = model_.Findings();
    emit model_.dataChanged(model_.index(0, 0),
                            model_.index(model_.rowCount() - 1, model_.columnCount() - 1));
}

void PhonebookModel::RepaintChangedMarks() {
    marksRepaintPosted_ = false;
    const std::vector<Finding>& now = Findings();
    // Findings come in entry order: walk both lists entry by entry, and repaint each run of
    // shown rows whose findings differ (one cell can change the marks of others: a duplicate).
    auto before = shownFindings_.cbegin();
    auto after = now.cbegin();
    int runStart = -1;
    const auto endRun = [&](int row) {
        if (runStart < 0) return;
        emit dataChanged(index(runStart, 0), index(row - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ToolTipRole});
        runStart = -1;
    };
    for (int row = 0; row < rowCount(); ++row) {
        const int entry = StoreRow(row);
        const auto beforeEnd = std::find_if(before, shownFindings_.cend(),
                                            [entry](const Finding& f) { return f.entry != entry; });
        const auto afterEnd =
            std::find_if(after, now.cend(), [entry](const Finding& f) { return f.entry != entry; });
        const bool differs = !std::equal(before, beforeEnd, after, afterEnd);
        if (differs && runStart < 0) runStart = row;
        if (!differs) endRun(row);
        before = beforeEnd;
        after = afterEnd;
    }
    endRun(rowCount());
    shownFindings_ = now;
}

}  // namespace quillet
