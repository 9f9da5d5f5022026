#pragma once
// The adjustment window: one sheet of the adjustment mode (GI_Sheet_Win_AD, the readings of
// the radio) in a sizeable window of its own with Update and OK. It does not block the main
// window; its buttons work only while the main window is enabled (no exchange runs).
//
// Update runs the update hook (the items are read again). Its placement is found and stored
// under the sheet's name through the placement hooks, its column widths under the same name
// by the sheet; without a stored placement it shows scroll bars and takes half the screen
// height and the sheet's width.
//
// Events: 1 naming its owner closes it, 48 redraws its cells, 49 carrying its sheet name
// closes it, 50 builds its sheet again with the stored column widths. Closing stores its
// placement; its destruction sends 1 naming the window, runs the closed hook (the main
// window forgets that it is open), then sends 13 and 2.
#include "ui/cuiWindowPlacement.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

class CellHost;
class QPushButton;
class cmcGTex;
class cuiImageList;
class cuiSheet;
struct cmcEvent;

class iuiWinAd final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* DefaultSheet = "GI_Sheet_Win_AD";

    struct Hooks {
        std::function<void()> update;
        std::function<void()> closed;
        cuiPlacementHooks placement;
    };

    // The window shows itself.
    iuiWinAd(QWidget* owner, CellHost& host, const std::string& caption, cmcGTex& overlay,
             const std::string& sheetName, const cuiImageList* images, Hooks hooks);
    ~iuiWinAd() override;

    [[nodiscard]] const std::string& SheetName() const { return sheetName_; }
    [[nodiscard]] cuiSheet& Sheet();
    [[nodiscard]] QPushButton& UpdateButton() { return *update_; }
    [[nodiscard]] QPushButton& OkButton() { return *ok_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildSheet();
    void applyPlacement();
    void storePlacement();
    [[nodiscard]] bool ownerEnabled() const;
    static void onEvent(void* user, const cmcEvent& event);

    QPointer<QWidget> owner_;
    CellHost& host_;
    cmcGTex& overlay_;
    std::string sheetName_;
    const cuiImageList* images_;
    Hooks hooks_;
    QWidget* panel_ = nullptr;
    QPointer<cuiSheet> sheet_;
    QPushButton* update_ = nullptr;
    QPushButton* ok_ = nullptr;
};
