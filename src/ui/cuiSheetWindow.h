#pragma once
// The frame of the small windows that show one overlay sheet above a row of buttons (the
// clone information window, the language window): a dialog-bordered window without minimise
// and maximise buttons, a panel with a raised outer and a lowered inner bevel around a plain
// sheet, sized so that the whole sheet shows without scroll bars, the buttons standing at the
// bottom right, the window centred over its owner and kept on screen.
//
// The window is modeless but disables its owner while it is open, so the user works in it as
// in a modal dialog. It is a window of its own rather than a child of the owner (a disabled
// Qt parent would disable it too); it stays above the owner as its transient window. It
// deletes itself once closed, and its destruction enables the owner again and gives it the
// focus. When the owner goes away first, the window goes with it.
//
// Keys: Escape anywhere in the window runs Cancelled() (the sheet's grid would otherwise take
// it as a cell key); Enter on a focused button presses it, elsewhere outside the grid the
// default button.
#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

class CellHost;
class QKeyEvent;
class QPushButton;
class cmcGTex;
class cuiImageList;
class cuiSheet;

class cuiSheetWindow : public QDialog {
    Q_OBJECT
public:
    // The panel around the sheet: border width and bevel width.
    static constexpr int PanelBorder = 8;
    static constexpr int BevelWidth = 2;
    // Buttons stand this far from the right and bottom edges of the client area.
    static constexpr int ButtonMargin = 5;
    // The smallest button (a standard dialog button).
    static constexpr int MinButtonWidth = 75;
    static constexpr int MinButtonHeight = 25;

    ~cuiSheetWindow() override;
    cuiSheetWindow(const cuiSheetWindow&) = delete;
    cuiSheetWindow& operator=(const cuiSheetWindow&) = delete;

    [[nodiscard]] cuiSheet& Sheet() const { return *sheet_; }
    // The panel around the sheet, and its client area (inside both bevels and the border)
    // in the window's coordinates.
    [[nodiscard]] QWidget& Panel() const { return *panel_; }
    [[nodiscard]] QRect PanelClientRect() const;
    [[nodiscard]] QWidget* Owner() const { return owner_.data(); }

protected:
    // Builds the window, the panel and the sheet (Build, no scroll bars) and sizes the
    // panel to the sheet. The derived window adds its buttons and then calls Present.
    cuiSheetWindow(QWidget* owner, const std::string& caption, CellHost& host, cmcGTex& overlay,
                   const std::string& sheetName, const cuiImageList* images);

    // A button of the button row, captioned and sized to its text.
    QPushButton* MakeButton(const std::string& caption);
    // The button row below the panel, rightmost button first, gap pixels between neighbours;
    // then the window is centred over the owner and kept on screen, the owner disabled and
    // the window shown.
    void Present(const std::vector<QPushButton*>& rightToLeft, int gap);

    // Escape, and reject() of the dialog machinery; closes by default.
    virtual void Cancelled();
    // A key press on the sheet's grid before the sheet sees it; true when taken.
    virtual bool GridKey(QKeyEvent& event);

    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ownerDestroyed();

    QPointer<QWidget> owner_;
    bool ownerGone_ = false;
    QWidget* panel_ = nullptr;
    QWidget* client_ = nullptr;
    cuiSheet* sheet_ = nullptr;
};
