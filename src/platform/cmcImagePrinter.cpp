/*
 * Renders print jobs into in-memory images. BeginDocument opens a white canvas with the painter on
 * it, NewPage stores that canvas and opens another, and EndDocument stores the last one. An active
 * painter is what marks an open document, so each call returns false when made out of that order.
 */
#include "platform/cmcImagePrinter.h"

#include <cmath>

namespace {
QImage blankPage(QSize size, int dotsPerMetre)
{
    QImage page(size, QImage::Format_RGB32);
    page.setDotsPerMeterX(dotsPerMetre);
    page.setDotsPerMeterY(dotsPerMetre);
    page.fill(Qt::white);
    return page;
}
} // namespace

// 300 dots per inch gives 300 / 0.0254 ≈ 11811.02, rounded to 11811 dots per metre. canvas_ is
// built from dotsPerMetre_, so it must stay declared after it.
cmcImagePrinter::cmcImagePrinter(QSize pageDots, int dotsPerInch)
    : size_(pageDots), dotsPerMetre_(static_cast<int>(std::lround(dotsPerInch / 0.0254))),
      canvas_(blankPage(pageDots, dotsPerMetre_))
{
}

cmcImagePrinter::~cmcImagePrinter()
{
    if (painter_.isActive())
        painter_.end();
}

void cmcImagePrinter::openPage()
{
    canvas_ = blankPage(size_, dotsPerMetre_);
    painter_.begin(&canvas_);
}

void cmcImagePrinter::closePage()
{
    painter_.end();
    pages_.push_back(canvas_);
}

bool cmcImagePrinter::BeginDocument(const std::string& title)
{
    if (painter_.isActive())
        return false;
    // Pages of an earlier document are dropped, so only the latest one can be looked at.
    pages_.clear();
    title_ = title;
    ++begun_;
    openPage();
    return true;
}

bool cmcImagePrinter::NewPage()
{
    if (!painter_.isActive())
        return false;
    closePage();
    openPage();
    return true;
}

bool cmcImagePrinter::EndDocument()
{
    if (!painter_.isActive())
        return false;
    closePage();
    ++ended_;
    return true;
}

int cmcImagePrinter::PageCount() const
{
    // After BeginDocument and one NewPage there is one stored page plus the open one, giving 2.
    return static_cast<int>(pages_.size()) + (painter_.isActive() ? 1 : 0);
}
