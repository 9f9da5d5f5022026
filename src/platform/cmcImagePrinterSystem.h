#pragma once
// Printing without a window system's dialog, for tests and scripted runs: the printer setup
// answers at once with one image printer (cmcImagePrinter) that outlives every print run, so
// its pages can be looked at afterwards, and PDF files are written without the page setup.
// Whether a printer is listed and whether the setup is cancelled are the caller's choice.
// Installs itself for its lifetime.
#include "platform/cmcImagePrinter.h"
#include "platform/cmcPrinterSystem.h"

#include <string>
#include <vector>

class cmcImagePrinterSystem final : public cmcPrinterSystem {
public:
    cmcImagePrinterSystem(QSize pageDots, int dotsPerInch);
    ~cmcImagePrinterSystem() override;
    cmcImagePrinterSystem(const cmcImagePrinterSystem&) = delete;
    cmcImagePrinterSystem& operator=(const cmcImagePrinterSystem&) = delete;

    [[nodiscard]] bool HasPrinter() override { return hasPrinter; }
    [[nodiscard]] std::unique_ptr<cmcPrinter> ChoosePrinter(QWidget* owner) override;
    [[nodiscard]] std::unique_ptr<cmcPrinter> PdfPrinter(const std::string& path, QWidget* owner) override;

    [[nodiscard]] cmcImagePrinter& Printer() { return printer_; }
    [[nodiscard]] int Setups() const { return setups_; }
    [[nodiscard]] const std::vector<std::string>& PdfPaths() const { return pdfPaths_; }

    bool hasPrinter = true;
    bool cancelSetup = false;

private:
    cmcImagePrinter printer_;
    int setups_ = 0;
    std::vector<std::string> pdfPaths_;
    cmcPrinterSystem* previous_;
};
