/*
 * A label that paints its text cut at the right with an ellipsis when it is wider than the
 * contents rectangle. When no tooltip is set, the full text becomes the tooltip, but only if it
 * was cut. Painting and the tooltip both use shownText, so they judge by the same width.
 */
#include "platform/elidedlabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace zol {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QString ElidedLabel::toolTipText() const
{
    if (!toolTip().isEmpty())
        return toolTip();
    return shownText() == text() ? QString() : text();
}

bool ElidedLabel::event(QEvent* e)
{
    // A tooltip set by the caller is left to QLabel's own handling.
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (const QString tip = toolTipText(); !tip.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), tip, this);
        } else {
            QToolTip::hideText();
            e->ignore();
        }
        // Handled in both branches, so QLabel never shows its empty tip here.
        return true;
    }
    return QLabel::event(e);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

} // namespace zol
