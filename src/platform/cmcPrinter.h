#pragma once
// A printer the printed pages go to. The printing engine needs the page in device dots, the
// printer's vertical resolution, one painter per document and the document calls; the
// window system's printers and PDF files (cmcQtPrinter) and page images (cmcImagePrinter)
// provide them.
#include <QSize>

#include <string>

class QPaintDevice;
class QPainter;

class cmcPrinter {
public:
    virtual ~cmcPrinter() = default;

    // The device sheets are measured on; its size is the page in dots.
    [[nodiscard]] virtual QPaintDevice& Device() = 0;
    // Vertical dots per inch of the device.
    [[nodiscard]] int DotsPerInch();
    [[nodiscard]] QSize PageSize();

    // Starts a document (the title names it in the print queue) with its first page open;
    // false when the printer cannot start one.
    virtual bool BeginDocument(const std::string& title) = 0;
    // Ends the open page and opens the next one.
    virtual bool NewPage() = 0;
    // The painter of the open page; none outside a document.
    [[nodiscard]] virtual QPainter* Painter() = 0;
    // Ends the document; false when it could not be completed (a file not written).
    virtual bool EndDocument() = 0;
    [[nodiscard]] bool InDocument() { return Painter() != nullptr; }
};
