// The settings at fixed places of the image (record kind 0). One handler runs every row of
// the settings map through the value-row runner; the key assignments, the display font and
// the battery voltage bands, drawn from the two thresholds, have handlers of their own.
#include "cells/clFamilies.h"
#include "cells/clValueRow.h"

#include "base/cmcText.h"
#include "cells/cmcCodecs.h"
#include "cells/datSettingsMap.h"
#include "cells/indDocument.h"
#include "image/cmcEeprom.h"

#include <vector>

namespace {

using L = clLogic;

// Every row of the settings map runs through the value-row runner.
void runSetting(clRun& run)
{
    if (const datSettingDef* row = datFindSetting(run.Cell().logic))
        clRunValueRow(run, *row);
}

// --- derived displays ---------------------------------------------------------------------

// Battery voltage thresholds: bytes in units of 0.05 V; threshold 1 is the upper one.
constexpr double VoltsPerUnit = 0.05;
constexpr double HighestVolts = 255 * VoltsPerUnit;
constexpr int VoltThreshold1Place = 0x10BBD;
constexpr int VoltThreshold2Place = 0x10BBE;

enum class VoltBand { Normal, Low1, Low2 };

void showVoltBand(clRun& run, VoltBand band, bool check)
{
    const cmcEeprom& image = run.Image();
    const double t1 = image.GetByte(VoltThreshold1Place) * VoltsPerUnit;
    const double t2 = image.GetByte(VoltThreshold2Place) * VoltsPerUnit;
    double from = 0;
    double to = 0;
    switch (band) {
    case VoltBand::Normal:
        from = t1;
        to = HighestVolts;
        break;
    case VoltBand::Low1:
        from = t2;
        to = t1;
        break;
    case VoltBand::Low2:
        from = 0;
        to = t2;
        break;
    }
    run.capsule.output = Format("[%3.2fV] - [%3.2fV]", from, to);
    run.capsule.selStart = 0;
    run.capsule.selLength = static_cast<int>(run.capsule.output.size());
    // The second warning must lie below the first, or one band is empty.
    if (check && t2 >= t1)
        run.capsule.SetError();
}

void voltNormal(clRun& run)
{
    showVoltBand(run, VoltBand::Normal, false);
}
void voltLow1(clRun& run)
{
    showVoltBand(run, VoltBand::Low1, false);
}
void voltLow2(clRun& run)
{
    showVoltBand(run, VoltBand::Low2, false);
}
void voltLow1Test(clRun& run)
{
    showVoltBand(run, VoltBand::Low1, true);
}
void voltLow2Test(clRun& run)
{
    showVoltBand(run, VoltBand::Low2, true);
}

// --- key assignments and the display font -------------------------------------------------

// A programmable key's function code, normal or shifted; the codec writes the image itself
// (a shift key's code follows into the shifted slot, level functions keep their level).
void keyFunction(clRun& run)
{
    const int logic = run.Cell().logic;
    int repaint = 0;
    if (editKeyFunction(run.Codec(), run.Image(), cmcKeySlotOf(logic, run.Arg()), cmcKeyIsShifted(logic),
                        repaint))
        run.flags |= cmcRepaint::SameLogic;
    run.flags |= repaint;
}

// The LCD font size the user characters are drawn and edited with: a setting of the
// document, not of the image.
void lcdFontSize(clRun& run)
{
    indDocument& document = run.host.Document();
    int size = document.LcdFontSize();
    if (editChoice(run.Codec(), size, "GI_Sheet_Sel_LcdFontSize")) {
        document.SetLcdFontSize(size);
        run.flags |= cmcRepaint::All;
    }
}

std::vector<clBinding> bindings()
{
    std::vector<clBinding> rows;
    for (const datSettingDef& row : datSettingsMap()) {
        rows.push_back({row.logic, runSetting});
        if (row.logic2 != clLogic::Count_)
            rows.push_back({row.logic2, runSetting});
    }
    // Every key with a slot (the left keys and the dial's other direction have none).
    for (int logic = clIndex(L::CL_KDisp_Key_Conv_RightUp); logic <= clIndex(L::CL_KDisp_Key_Shift_Common);
         ++logic)
        if (cmcKeySlotOf(logic, 0) >= 0)
            rows.push_back({static_cast<L>(logic), keyFunction});
    rows.push_back({L::CL_KDisp_LcdFontSize, lcdFontSize});
    rows.push_back({L::CL_Comm_Volt_Normal_Disp, voltNormal});
    rows.push_back({L::CL_Comm_Volt_Threshold1_Disp, voltLow1});
    rows.push_back({L::CL_Comm_Volt_Threshold2_Disp, voltLow2});
    rows.push_back({L::CL_Comm_Volt_Threshold1_Test, voltLow1Test});
    rows.push_back({L::CL_Comm_Volt_Threshold2_Test, voltLow2Test});
    return rows;
}

} // namespace

std::span<const clBinding> clSettingsLogics()
{
    static const std::vector<clBinding> rows = bindings();
    return rows;
}
