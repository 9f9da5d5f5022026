#pragma once
// The channels of one bank. Its kind letters are a command, "Bank n", naming the bank (0
// when the number is missing); the entry loop ("LoopFrom" without a number) runs once for
// each channel of the bank, the first pass addressing the bank's first channel (row counter
// 0). Columns of cells that do not apply to the bank's kind (the second bank flag: trunked
// or conventional) are hidden. The title band shows the bank title in the colour of the
// first bank flag; a bank without channels is not printed.
#include "ui/iuiSh_List.h"

class iuiSh_ChBank final : public iuiSh_List {
    Q_OBJECT
public:
    static constexpr int RoomRows = 42;

    iuiSh_ChBank(QWidget* parent, CellHost& host, const cmcCellCapsule* source, int startLogic, int startArg,
                 cmcGTex& overlay, std::string sheetName, const cuiImageList* images = nullptr);

    std::string SetKind(std::string kind) override;
    // Builds, then asks every channel sheet to refresh its title (event 37).
    void Build() override;
    std::string GetTitle() override;
    bool IsPrintable() override;

protected:
    void ApplyDirective(const std::string& directive, ScanState& scan) override;
    void FillCells(const std::string& key) override;
    void RefreshTitleEvent() override;
    [[nodiscard]] int CurrentEntryCount() override;
    [[nodiscard]] std::pair<int, int> PositionAnswer() const override { return {bank_, firstEntry_}; }

private:
    [[nodiscard]] std::uint8_t bankFlags();
};
