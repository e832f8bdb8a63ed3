// SPDX-License-Identifier: GPL-3.0-or-later
// Table model over the phonebook grid's cell store.
//
// Store row 0 is the horizontal header and store column 0 (the entry numbers) the vertical
// header; the model's cells are store columns 1..2 of store rows 1..99. Store row 100 holds
// entry 100 and has no row in the model. Cells hold Windows-1252 bytes: they are decoded for
// display; typed or pasted text is encoded back with characters the code page lacks
// transliterated ("ř" becomes "r").
//
// Cells the directory check flags show a light red background (a problem that loses data) or a
// light yellow one (a warning), with the reasons as tooltip.
#pragma once

#include <QAbstractTableModel>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/directory_check.hpp"
#include "core/number_profile.hpp"
#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"

namespace quillet {

class PhonebookModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Becomes the grid's observer; the grid must outlive the model.
    explicit PhonebookModel(PhonebookGrid& grid, QObject* parent = nullptr);
    ~PhonebookModel() override;

    // The telephone's form whose maxlengths the entry length check uses; it must outlive the
    // model. Without one, lengths are not checked.
    void SetPhoneForm(const PhoneForm* form) { form_ = form; }

    // Where the check finds the number profile's rules (nullptr: none); asked at each check,
    // so the library is loaded only once a profile is set.
    using NumberRulesSource = std::function<std::shared_ptr<const NumberRules>()>;
    void SetNumberRules(NumberRulesSource source) { numbers_ = std::move(source); }
    // The profile changed: every cell's marks are checked again.
    void NumbersChanged();

    // Store coordinates of a model cell and back; model column 0 is the name column.
    static int StoreRow(int modelRow) { return modelRow + 1; }
    static int StoreCol(int modelCol) { return modelCol + PhonebookGrid::kNameColumn; }
    static int ModelRow(int storeRow) { return storeRow - 1; }
    static int ModelCol(int storeCol) { return storeCol - PhonebookGrid::kNameColumn; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // While a hold lives, changed cells are not repainted one by one: the view repaints the whole
    // grid once, when the last hold ends (a sort changes cells thousands of times). The cells,
    // their marks included, read right after every change meanwhile.
    class RepaintHold {
    public:
        explicit RepaintHold(PhonebookModel& model);
        ~RepaintHold();
        RepaintHold(const RepaintHold&) = delete;
        RepaintHold& operator=(const RepaintHold&) = delete;

    private:
        PhonebookModel& model_;
    };

private:
    void CellChanged(int col, int row);
    // Repaints the cells whose marks differ from those last shown; runs once per turn of the
    // event loop however many cells changed, before the view paints.
    void RepaintChangedMarks();
    // The findings of the cells as they are now, against the form's current maxlengths.
    const std::vector<Finding>& Findings() const;
    QVariant MarkData(const QModelIndex& index, int role) const;

    PhonebookGrid& grid_;
    const PhoneForm* form_ = nullptr;
    // The check runs again only after a cell or a maxlength changed.
    mutable std::vector<Finding> findings_;
    mutable bool findingsStale_ = true;
    mutable std::array<int, PhonebookGrid::kEntries + 1> checkedLengths_{};
    // The findings as the view last painted them, and whether a repaint of changed marks is
    // already on its way.
    std::vector<Finding> shownFindings_;
    bool marksRepaintPosted_ = false;
    int repaintHolds_ = 0;
    NumberRulesSource numbers_;
    mutable std::shared_ptr<const NumberRules> checkedNumbers_;
};

}  // namespace quillet
