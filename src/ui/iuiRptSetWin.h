#pragma once
// The repeater settings window: one repeater site's channel list in a list sheet of its own
// (kind "R"), under a strip that shows the site's name in the radio's glyphs and its area
// bit, with OK, Cancel, Load and Save. The window blocks its owner while it is open.
//
// When it opens it keeps a copy of every byte of the repeater tables (the used count, the
// repeater records, the site record and the site text). OK keeps the changes. Cancel and
// the close box compare the tables with that copy; when they differ the user is asked
// (GI_Mess_Confirm_Repeater) and OK writes the copy back (and packs the image again), while
// Cancel keeps the window open. Event 1 for the owner and event 21 close it keeping the
// changes. Load and Save run the main window's repeater data file commands.
//
// The window's placement is remembered under the sheet name through the hooks the main
// window gives (the edit-window position records live with the program's settings).
#include "ui/cuiWindowPlacement.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CellHost;
class QLabel;
class QPushButton;
class cmcGTex;
class cuiImageList;
class iuiSh_Mch;
struct cmcCellCapsule;
struct cmcEvent;

class iuiRptSetWin final : public QWidget {
    Q_OBJECT
public:
    using Placement = cuiWindowPlacement;
    struct Hooks {
        std::function<void()> load; // the repeater data file commands of the main window
        std::function<void()> save;
        // The remembered placement of a window name, none when there is none.
        std::function<std::optional<Placement>(const std::string& name)> findPlacement;
        std::function<void(const std::string& name, const Placement& placement)> storePlacement;
    };

    static constexpr const char* DefaultSheet = "GI_Sheet_RptSetWin";

    // sheetName: the sheet to show ("" for DefaultSheet); currentKind: the kind letters of
    // the main window's sheet; opener: the cell that opens the window, whose arg is the site.
    // The window shows itself.
    iuiRptSetWin(QWidget* owner, CellHost& host, const std::string& caption, cmcGTex& overlay,
                 const std::string& sheetName, const cuiImageList* images, std::string currentKind,
                 const cmcCellCapsule& opener, Hooks hooks);
    ~iuiRptSetWin() override;

    [[nodiscard]] iuiSh_Mch& Sheet() { return *sheet_; }
    [[nodiscard]] int Site() const { return site_; }
    [[nodiscard]] const std::string& CurrentKind() const { return currentKind_; }
    // Whether the repeater tables differ from the copy taken when the window opened.
    [[nodiscard]] bool SettingsChanged() const;

    [[nodiscard]] QPushButton& OkButton() { return *ok_; }
    [[nodiscard]] QPushButton& CancelButton() { return *cancel_; }
    [[nodiscard]] QPushButton& LoadButton() { return *load_; }
    [[nodiscard]] QPushButton& SaveButton() { return *save_; }
    // The strip's texts: the label, the area bit's line.
    [[nodiscard]] QLabel& AreaLabel() { return *area_; }
    [[nodiscard]] QLabel& NameBox() { return *name_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Span {
        int place;
        int size;
    };

    void buildStrip(QWidget& strip);
    void buildButtons(QWidget& panel);
    // Places the window; true when it is to open maximised.
    bool applyPlacement();
    void storePlacement();
    void refreshStrip();
    void acceptChanges();
    void closeKeepingChanges();
    [[nodiscard]] std::vector<std::uint8_t> snapshot() const;
    void restore();
    static void onEvent(void* user, const cmcEvent& event);

    QPointer<QWidget> owner_;
    CellHost& host_;
    cmcGTex& overlay_;
    std::string sheetName_;
    std::string currentKind_;
    Hooks hooks_;
    int site_ = 0;
    std::vector<Span> spans_;
    std::vector<std::uint8_t> saved_;
    bool decided_ = false; // the window closes without asking
    QPointer<iuiSh_Mch> sheet_;
    QWidget* mainPanel_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* area_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* save_ = nullptr;
};
