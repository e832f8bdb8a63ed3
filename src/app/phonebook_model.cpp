#include "app/phonebook_model.hpp"

#include "core/cp1252.hpp"

namespace quillet {

namespace {

QString Decode(const std::string& bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }

}  // namespace

PhonebookModel::PhonebookModel(PhonebookGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {
    grid_.SetObserver([this](int col, int row) { CellChanged(col, row); });
}

PhonebookModel::~PhonebookModel() { grid_.SetObserver({}); }

int PhonebookModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.RowCount() - 1;
}

int PhonebookModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.ColCount() - 1;
}

QVariant PhonebookModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return Decode(grid_.Cell(StoreCol(index.column()), StoreRow(index.row())));
}

bool PhonebookModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // The grid's observer reports the change as dataChanged.
    grid_.SetCell(StoreCol(index.column()), StoreRow(index.row()),
                  Utf8ToCp1252(value.toString().toStdString()));
    return true;
}

QVariant PhonebookModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) return Decode(grid_.Cell(StoreCol(section), 0));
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
    } else if (modelRow >= rowCount()) {
        // Store row 100: no visible row.
    } else if (col == PhonebookGrid::kEntryColumn) {
        emit headerDataChanged(Qt::Vertical, modelRow, modelRow);
    } else {
        const QModelIndex cell = index(modelRow, modelCol);
        emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
    }
}

}  // namespace quillet
