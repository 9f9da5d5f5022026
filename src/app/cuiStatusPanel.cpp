/*
 * Paints the status-bar panel with the main window's status text, left-aligned and vertically
 * centred, in the colours cuiMain reports, or in the palette's button and window-text colours when
 * it reports none.
 */
#include "app/cuiStatusPanel.h"

#include "app/cuiMain.h"
#include "ui/cuiCellStyle.h"

#include <QPainter>

cuiStatusPanel::cuiStatusPanel(const cuiMain& main, QWidget* parent) : QWidget(parent), main_(main)
{
    setMinimumWidth(100);
}

void cuiStatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto background = main_.StatusBackground();
    const auto text = main_.StatusTextColour();
    painter.fillRect(rect(), background ? cuiCellStyle::Colour(*background) : palette().color(QPalette::Button));
    painter.setPen(text ? cuiCellStyle::Colour(*text) : palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(main_.StatusText()));
}
