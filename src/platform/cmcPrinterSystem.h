#pragma once
// What the system offers for printing: whether it lists a printer, its printer setup, and a
// printer that writes a PDF file. The window system's (cmcQtPrinterSystem) answers unless
// another is installed; tests install one that prints into page images without dialogs.
#include <memory>
#include <string>

class QWidget;
class cmcPrinter;

class cmcPrinterSystem {
public:
    virtual ~cmcPrinterSystem() = default;

    [[nodiscard]] virtual bool HasPrinter() = 0;
    // The printer chosen in the system's printer setup; none when it is cancelled.
    [[nodiscard]] virtual std::unique_ptr<cmcPrinter> ChoosePrinter(QWidget* owner) = 0;
    // A printer that writes the pages into the PDF file at path, after the page setup (paper
    // size and orientation); none when that is cancelled.
    [[nodiscard]] virtual std::unique_ptr<cmcPrinter> PdfPrinter(const std::string& path, QWidget* owner) = 0;
};

// Installs system (not owned) and returns the previous one; nullptr restores the default.
cmcPrinterSystem* cmcSetPrinterSystem(cmcPrinterSystem* system);
// The installed system, the window system's when none is installed.
[[nodiscard]] cmcPrinterSystem& cmcPrinters();
