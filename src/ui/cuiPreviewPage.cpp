/*
 * Paints a caller-owned bitmap either at its own size from the top-left corner or scaled to fit
 * the widget and centred; each setter asks for a new layout and a repaint, and the size hint
 * follows the bitmap.
 */
#include "ui/cuiPreviewPage.h"

#include <QImage>
#include <QPainter>

cuiPreviewPage::cuiPreviewPage(QWidget* parent) : QWidget(parent) {}

void cuiPreviewPage::SetImage(const QImage* image)
{
    image_ = image;
    updateGeometry();
    update();
}

void cuiPreviewPage::SetZoomed(bool zoomed)
{
    zoomed_ = zoomed;
    updateGeometry();
    update();
}

QSize cuiPreviewPage::sizeHint() const
{
    return image_ != nullptr ? image_->size() : QSize(1, 1);
}

QRect cuiPreviewPage::ImageRect() const
{
    if (image_ == nullptr || image_->isNull())
        return {};
    if (zoomed_)
        return {QPoint(0, 0), image_->size()};
    // Not zoomed, the bitmap keeps its aspect ratio: a 1000x2000 bitmap in a 600x600 widget
    // becomes 300x600, placed at x 150, y 0.
    const QSize fitted = image_->size().scaled(size(), Qt::KeepAspectRatio);
    return {QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

void cuiPreviewPage::paintEvent(QPaintEvent* event)
{
    (void)event;
    if (image_ == nullptr || image_->isNull())
        return;
    QPainter painter(this);
    // Smoothing is needed only when the bitmap is scaled; at its own size each pixel is copied as
    // it is.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !zoomed_);
    painter.drawImage(ImageRect(), *image_);
}
