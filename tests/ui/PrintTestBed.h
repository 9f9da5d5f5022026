#pragma once
// What printing needs around it in the tests: the sheet test bed (shipped overlay, virtual
// timers, event manager, document, scripted message boxes) with the print fixtures of
// data/TestPrintSheets.ovl added to the definitions, a shown window standing for the main
// window, a printer system that prints into page images (105 x 148 mm at 300 dpi) without
// any dialog, a scripted file chooser, and the printing engine on all of them.
#include "UiTestBed.h"

#include "base/cmcFileDialog.h"
#include "base/cmcGTex.h"
#include "platform/cmcImagePrinterSystem.h"
#include "ui/cuiPrinter.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cuiPreview;
class cuiSheet;

class PrintTestBed {
public:
    static constexpr int Dpi = 300;
    static constexpr int PageWidth = 1240;
    static constexpr int PageHeight = 1748;

    PrintTestBed();
    ~PrintTestBed();
    PrintTestBed(const PrintTestBed&) = delete;
    PrintTestBed& operator=(const PrintTestBed&) = delete;

    // Runs a print. While the preview is open, look runs on it; then its Print button is
    // pressed (print) or it is closed. Answers whether the preview was shown.
    bool Run(const cuiPrinter::Job& job, bool print, const std::function<void(cuiPreview&)>& look = {});
    // A print-all job, its list filled as the main window fills it.
    cuiPrinter::Job All(const std::vector<std::string>& references);
    // A print-current job of the sheet of reference, shown in the owner window.
    cuiPrinter::Job Current(const std::string& reference);
    // Lets the print task's ticks pass on virtual time.
    void Tick(int ticks = 1);
    // Talk groups 0 .. n-1 in use (IDs 101, 102, ...).
    void SetTalkGroups(int n);
    // The pages each reference has in the preview, in first-appearance order.
    static std::vector<std::pair<std::string, int>> PagesPerSheet(const cuiPreview& preview);

    [[nodiscard]] cmcImagePrinter& Printer() { return printers.Printer(); }
    [[nodiscard]] QWidget& Owner() { return *owner_; }

    UiTestBed ui;
    cmcGTex table;
    cmcScriptedFileChooser files;
    cmcImagePrinterSystem printers{QSize(PageWidth, PageHeight), Dpi};
    std::int32_t fontSize = 10;
    std::unique_ptr<cuiPrinter> engine;

private:
    std::unique_ptr<QWidget> owner_;
    QPointer<cuiSheet> shown_;
};
