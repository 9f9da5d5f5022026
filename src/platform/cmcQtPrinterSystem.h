#pragma once
// The window system's printing: the printers it lists (QPrinterInfo), its print dialog to
// choose and set up one, and PDF files (paper and orientation from the page setup dialog
// where the window system's dialog takes a PDF printer).
#include "platform/cmcPrinterSystem.h"

class cmcQtPrinterSystem final : public cmcPrinterSystem {
public:
    [[nodiscard]] bool HasPrinter() override;
    [[nodiscard]] std::unique_ptr<cmcPrinter> ChoosePrinter(QWidget* owner) override;
    [[nodiscard]] std::unique_ptr<cmcPrinter> PdfPrinter(const std::string& path, QWidget* owner) override;
};
