#pragma once
// The clone information window: the clone information sheet (its cells show the fields of the
// record the cell host holds, CellHost::CloneInfo) above one OK button that is both the
// default and the cancel button. Shown once the radio has answered an information request,
// or with the built-in sample record.
//
// Create it with new (or Open): the constructor shows the window, and the window frees
// itself when it is closed. While it is open its owner is disabled.
#include "ui/cuiSheetWindow.h"

class cuiInformation final : public cuiSheetWindow {
    Q_OBJECT
public:
    // owner: the main window; caption: the window title; overlay: the main text table;
    // sheetName: the clone information sheet; images: the tree's image list (none: the
    // standard marks).
    cuiInformation(QWidget* owner, const std::string& caption, CellHost& host, cmcGTex& overlay,
                   const std::string& sheetName, const cuiImageList* images);
    ~cuiInformation() override;

    // Creates and shows the window; the answer is not owned and lives until it is closed.
    static cuiInformation* Open(QWidget* owner, const std::string& caption, CellHost& host, cmcGTex& overlay,
                                const std::string& sheetName, const cuiImageList* images);

    [[nodiscard]] QPushButton& OkButton() const { return *ok_; }

protected:
    // Enter on the sheet closes like the OK button: no cell of this sheet takes it.
    bool GridKey(QKeyEvent& event) override;

private:
    QPushButton* ok_ = nullptr;
};
