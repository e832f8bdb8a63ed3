// SPDX-License-Identifier: GPL-3.0-or-later
// A window shown and active, for tests that type and click into it as a user does.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>

#include "app/form1.hpp"
#include "gui/answering_dialogs.hpp"

namespace quillet::testing {

class ShownWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Show(std::make_unique<TForm1>(dialogs_)); }

    // Shows form and waits until it is the active window.
    void Show(std::unique_ptr<TForm1> form) {
        form_ = std::move(form);
        form_->show();
        QApplication::setActiveWindow(form_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }

    // Makes a cell of the grid current; its editor opens at once and is returned (null when
    // none has the focus).
    QLineEdit* EditCell(int modelRow, int modelCol) {
        QTableView* grid = form_->Grid;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(modelRow, modelCol));
        QApplication::processEvents();
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }

    AnsweringDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

}  // namespace quillet::testing
