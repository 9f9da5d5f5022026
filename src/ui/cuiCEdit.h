#pragma once
// The character editor: a window of its own on a width x height dot matrix of a user
// character. The magnified grid takes the strokes of the pen, rectangle and slider tools
// (left button draws, right button erases), the actual-size preview follows, the tool bar
// GI_ToolBar_CEdit chooses the tool (image 10 pen, 11 rectangle, 12 slider) or clears the
// drawing after a question (image 0). Dots in the glyph's margins show grey while clear.
//
// OK sends the dots as '0'/'1' characters, row by row, through a run of the opening cell
// (op 2, a source cell of logic Flex0, the dots in `input`); Cancel, Escape or closing the
// window send nothing. The window opens next to the opening cell; the opening cell's window
// stays disabled while the editor is open and gets the focus back when it closes. The
// window deletes itself once closed.
#include "cells/cmcCellCapsule.h"
#include "cells/indGlyphGeometry.h"
#include "ui/cuiCEditPlanes.h"
#include "ui/cuiImageList.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class CellHost;
class QPushButton;
class QToolButton;
class cuiToolBar;
struct cmcEvent;

class cuiCEdit : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelWidth = 84;
    static constexpr int PreviewDot = 4;

    // dotSize: pixels per dot side; dots: '0'/'1' per dot, row by row; glyph: the margins
    // greyed in the grid.
    cuiCEdit(const cmcCellCapsule& opener, CellHost& host, int dotSize, int width, int height,
             const std::string& dots, const indGlyphGeometry& glyph);
    ~cuiCEdit() override;
    cuiCEdit(const cuiCEdit&) = delete;
    cuiCEdit& operator=(const cuiCEdit&) = delete;

    // Commits the stroke, sends the dots and closes.
    void Accept();
    // Closes without result.
    void Cancel();

    [[nodiscard]] const cuiCEditPlanes& Planes() const { return planes_; }
    [[nodiscard]] int DotSize() const { return dotSize_; }
    [[nodiscard]] QWidget& GridBox() { return *grid_; }
    [[nodiscard]] QWidget& PreviewBox() { return *preview_; }
    [[nodiscard]] QPushButton& OkButton() { return *ok_; }
    [[nodiscard]] QPushButton& CancelButton() { return *cancel_; }
    // The tool bar button showing image imageIndex, none when the bar has none.
    [[nodiscard]] QToolButton* ToolButton(int imageIndex) const;
    // The centre of dot (column, row) in the grid box's coordinates.
    [[nodiscard]] QPoint DotCentre(int column, int row) const;

    // Editors open right now (tests and the host look at them).
    static int OpenCount();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static void onEvent(void* user, const cmcEvent& event);
    void toolClicked(const cmcCellObj& cell);
    void showTool();
    void clearAsked();
    void paintGrid();
    void paintPreview();
    void repaintDots(const std::vector<int>& changed);
    [[nodiscard]] QRect dotRect(int column, int row) const;
    [[nodiscard]] QRect previewDotRect(int column, int row) const;
    [[nodiscard]] bool dotUnder(const QPoint& at, int& column, int& row) const;
    void place();

    CellHost& host_;
    cmcCellCapsule opener_;
    int dotSize_;
    indGlyphGeometry glyph_;
    cuiCEditPlanes planes_;
    bool done_ = false;
    QPointer<QWidget> ownerWindow_; // the window disabled while the editor is open
    QPointer<QWidget> ownerWidget_; // the opening control, focused again at the end
    cuiImageList images_;           // outlives the tool bar
    std::unique_ptr<cuiToolBar> toolBar_;
    QWidget* grid_ = nullptr;
    QWidget* preview_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
