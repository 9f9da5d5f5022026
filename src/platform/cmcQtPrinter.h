#pragma once
// A printer of the window system (QPrinter): the system's printer at its high resolution, or
// a PDF file. The PDF file is written under a temporary name next to it and renamed over the
// target when the document ends, so a failed run leaves an earlier file as it was.
#include "platform/cmcPrinter.h"

#include <QPainter>
#include <QPrinter>

#include <memory>
#include <string>

class cmcQtPrinter final : public cmcPrinter {
public:
    // The system's default printer.
    cmcQtPrinter();
    // A PDF file at path; the whole sheet of paper is the page (the program keeps its own
    // margins).
    explicit cmcQtPrinter(std::string pdfPath);
    ~cmcQtPrinter() override;
    cmcQtPrinter(const cmcQtPrinter&) = delete;
    cmcQtPrinter& operator=(const cmcQtPrinter&) = delete;

    [[nodiscard]] QPrinter& Printer() { return printer_; }
    [[nodiscard]] bool IsPdf() const { return !pdfPath_.empty(); }

    QPaintDevice& Device() override { return printer_; }
    bool BeginDocument(const std::string& title) override;
    bool NewPage() override;
    [[nodiscard]] QPainter* Painter() override { return painter_ ? painter_.get() : nullptr; }
    bool EndDocument() override;

    static constexpr int PdfDotsPerInch = 600;

private:
    [[nodiscard]] QString partPath() const;

    QPrinter printer_;
    std::string pdfPath_;
    std::unique_ptr<QPainter> painter_;
};
