#pragma once
// The print preview: one page at a time on an off-screen bitmap the size of the paper at the
// screen's resolution, drawn as the printer will draw it (the frame, then the page's cells;
// the columns and rows are nudged so that the page covers what it covers on paper). Along
// the top a tool bar: Print and Setting, the first, previous, next and last page, the page
// number field and the page count, and Zoom (the page at the bitmap's own size, scrolled,
// instead of the whole page fitted into the view). A status bar counts the pages.
//
// Keys: Page Up and Page Down turn the page; Up and Down scroll the zoomed page by a line,
// and turn the page when not zoomed; Left and Right scroll the zoomed page. Enter in the page
// field goes to the typed page; every target is kept within the first and last page.
//
// Setting changes the print font size and lays every sheet of the preview out again; Print
// closes the window asking for the printout; any other close asks for none.
#include "ui/dst_Preview.h"

#include <QDialog>
#include <QImage>

#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class cmcPrinter;
class cuiImageList;
class cuiPreviewPage;
class cuiPrinter;

class cuiPreview final : public QDialog {
    Q_OBJECT
public:
    // Images 16 to 20 of the tool bar images: first, previous, next, last page, zoom.
    static constexpr int FirstImage = 16;
    static constexpr int ToolPanelHeight = 25;
    static constexpr int StatusPanelWidth = 80;
    static constexpr int ButtonWidth = 70;
    static constexpr int PageFieldWidth = 30;
    static constexpr int Room = 50;

    // owner: the main window, for the work area; the window itself has no parent (the owner
    // is disabled while it is open). margins: the margin box of the run, in printer dots.
    cuiPreview(QWidget* owner, cuiPrinter& engine, cmcPrinter& printer, const QRect& margins,
               const cuiImageList& images);
    ~cuiPreview() override;

    // Starts a new page list for count pages.
    void Prepare(int count);
    void AddPage(dst_Preview page);
    // Shows the first page and runs modally; true when Print was pressed.
    bool Run();

    // Shows a page (kept within the first and last).
    void ShowPage(int index);
    // The Setting dialog's OK: the print font size, every sheet laid out again, the first
    // page shown.
    void ApplyFontSize(int points);

    [[nodiscard]] int CurrentPage() const { return current_; }
    [[nodiscard]] int PageCount() const { return static_cast<int>(pages_.size()); }
    [[nodiscard]] const std::vector<dst_Preview>& Pages() const { return pages_; }
    [[nodiscard]] const QImage& Bitmap() const { return bitmap_; }
    [[nodiscard]] int BitmapDpi() const { return bitmapDpi_; }
    [[nodiscard]] bool PrintRequested() const { return printRequested_; }
    [[nodiscard]] bool Zoomed() const;

    [[nodiscard]] QToolButton& PrintButton() const { return *print_; }
    [[nodiscard]] QToolButton& SettingButton() const { return *setting_; }
    [[nodiscard]] QAction& FirstAction() const { return *first_; }
    [[nodiscard]] QAction& PreviousAction() const { return *previous_; }
    [[nodiscard]] QAction& NextAction() const { return *next_; }
    [[nodiscard]] QAction& LastAction() const { return *last_; }
    [[nodiscard]] QAction& ZoomAction() const { return *zoom_; }
    [[nodiscard]] QLineEdit& PageField() const { return *field_; }
    [[nodiscard]] QLabel& CountLabel() const { return *count_; }
    [[nodiscard]] QLabel& StatusPanel() const { return *status_; }
    [[nodiscard]] QScrollArea& View() const { return *scroll_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar(QWidget& panel, const cuiImageList& images);
    void placeWindow();
    void renderPage(const dst_Preview& page);
    void updateControls();
    void openSetting();
    void goToTyped();
    void setZoomed(bool zoomed);
    void scrollBy(Qt::Orientation orientation, int steps);
    bool handleKey(int key);

    QWidget* owner_;
    cuiPrinter& engine_;
    cmcPrinter& printer_;
    QRect margins_;
    int bitmapDpi_;
    QImage bitmap_;
    std::vector<dst_Preview> pages_;
    int current_ = 0;
    bool printRequested_ = false;

    QToolButton* print_ = nullptr;
    QToolButton* setting_ = nullptr;
    QAction* first_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* next_ = nullptr;
    QAction* last_ = nullptr;
    QAction* zoom_ = nullptr;
    QLineEdit* field_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* statusBar_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    cuiPreviewPage* page_ = nullptr;
};
