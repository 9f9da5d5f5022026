#pragma once
// The main window's printing flag: set while a print-all run prints a list that holds the
// multi-table sheets, cleared at the end of every print run. The memory-channel sheets
// read it when they lay out their rows (their print-only blocks appear only then), and a
// memory-channel sheet made while it is set does not take its repeater from its source.
class cuiPrintState {
public:
    static void SetPrinting(bool on);
    [[nodiscard]] static bool Printing();
};
