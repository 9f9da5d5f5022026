#pragma once
// What the model sheets and the repeater window need around them in the tests: the sheet
// test bed (shipped overlay, timers, event manager, document, record-table service,
// scripted message boxes) and a definition table that adds the model sheet fixtures of
// data/TestModelSheets.ovl to its overlay, a fixture record replacing a shipped record of the
// same key. The cell host lets a test set the model type and the maker mode.
#include "UiTestBed.h"

#include "base/cmcGTex.h"
#include "ui/cuiCellHost.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

class ModelSheetHost : public cuiCellHost {
public:
    using cuiCellHost::cuiCellHost;

    [[nodiscard]] CellMenuState MenuState() const override;
    [[nodiscard]] bool MakerMode() const override { return maker; }
    void AfterEventRun() override { ++afterRuns; }

    int modelVariant = 0;
    bool maker = false;
    int afterRuns = 0;
};

class ModelSheetTestBed {
public:
    ModelSheetTestBed();
    ~ModelSheetTestBed();
    ModelSheetTestBed(const ModelSheetTestBed&) = delete;
    ModelSheetTestBed& operator=(const ModelSheetTestBed&) = delete;

    // The sheet the main window would make for a reference (cuiCreateSheet), built in a shown
    // window; configure runs before Build.
    cuiSheet& Open(const std::string& reference, const std::function<void(cuiSheet&)>& configure = {});
    // A sheet made by make (not built yet), built in a shown window.
    cuiSheet& OpenMade(const std::function<cuiSheet*(QWidget& parent)>& make);
    void Close() { window_.reset(); }
    void Settle() { ui.Settle(); }
    [[nodiscard]] cmcEeprom& Image() { return ui.Image(); }

    // Talk groups 0 .. n-1 in use (IDs 101, 102, ...).
    void SetTalkGroups(int n);

    UiTestBed ui;
    cmcGTex table;
    ModelSheetHost host;

private:
    std::unique_ptr<QWidget> window_;
};
