#pragma once
// A printer whose pages are images: a page of a given size in dots at a given resolution,
// white, painted like paper. Every page of the latest document is kept, and the document
// calls are counted, so what was printed can be looked at (the tests print here).
#include "platform/cmcPrinter.h"

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

class cmcImagePrinter final : public cmcPrinter {
public:
    cmcImagePrinter(QSize pageDots, int dotsPerInch);
    ~cmcImagePrinter() override;
    cmcImagePrinter(const cmcImagePrinter&) = delete;
    cmcImagePrinter& operator=(const cmcImagePrinter&) = delete;

    QPaintDevice& Device() override { return canvas_; }
    bool BeginDocument(const std::string& title) override;
    bool NewPage() override;
    [[nodiscard]] QPainter* Painter() override { return painter_.isActive() ? &painter_ : nullptr; }
    bool EndDocument() override;

    // The pages of the latest document: the finished ones, and the open one while it lasts.
    [[nodiscard]] int PageCount() const;
    // A finished page (the open page is canvas until it ends).
    [[nodiscard]] const QImage& Page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] int DocumentsBegun() const { return begun_; }
    [[nodiscard]] int DocumentsEnded() const { return ended_; }
    [[nodiscard]] const std::string& Title() const { return title_; }

private:
    void openPage();
    void closePage();

    QSize size_;
    int dotsPerMetre_;
    QImage canvas_;
    QPainter painter_;
    std::vector<QImage> pages_;
    std::string title_;
    int begun_ = 0;
    int ended_ = 0;
};
