// SPDX-License-Identifier: GPL-3.0-or-later
// The logo as sharp as the screen: decoded at the pixels it covers, the designed 241 x 65 box at
// scale 1, twice those at scale 2 (CTest runs this at QT_SCALE_FACTOR=2 too).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>

#include "app/form1.hpp"
#include "gui/answering_dialogs.hpp"

namespace {

TEST(LogoScale, TheLogoIsDecodedAtThePixelsItCovers) {
    quillet::testing::AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    const qreal ratio = qApp->devicePixelRatio();
    const QPixmap logo = form.Image1->pixmap();
    ASSERT_FALSE(logo.isNull());
    const QSize shown = QSize(500, 136).scaled(241, 65, Qt::KeepAspectRatio);
    EXPECT_EQ(logo.deviceIndependentSize().toSize(), shown);
    EXPECT_EQ(logo.size(), QSize(500, 136).boundedTo((QSizeF(shown) * ratio).toSize()));
    EXPECT_DOUBLE_EQ(logo.devicePixelRatio(), ratio);
}

}  // namespace
