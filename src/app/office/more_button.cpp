// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/office/more_button.hpp"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace quillet {

namespace {

// Between the button and the panel's right edge.
constexpr int kRightMargin = 2;

}  // namespace

MoreButton::MoreButton(const QString& text, QRect rect, QWidget* parent)
    : QPushButton(text, parent), designedWidth_(rect.width()) {
    setGeometry(rect);
    parent->installEventFilter(this);
    Fit();
}

bool MoreButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) Fit();
    return QPushButton::eventFilter(watched, event);
}

void MoreButton::Fit() {
    const int room = parentWidget()->width() - x() - kRightMargin;
    resize(std::clamp(room, 1, designedWidth_), height());
    setToolTip(Narrowed() ? accessibleName() : QString());
}

void MoreButton::paintEvent(QPaintEvent* event) {
    if (!Narrowed()) {
        QPushButton::paintEvent(event);
        return;
    }
    // The frame without text or the style's own arrow (which needs room beside the text), and
    // the arrow centred on it.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.features &= ~QStyleOptionButton::HasMenu;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const int size =
        std::min(style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this), width() - 4);
    QStyleOption arrow = option;
    arrow.rect = QRect(0, 0, size, size);
    arrow.rect.moveCenter(rect().center());
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
}

}  // namespace quillet
