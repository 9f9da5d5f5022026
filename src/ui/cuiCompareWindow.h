#pragma once
// The list of a comparison's differences: one row per differing cell (page, row label,
// column heading, the text in the program, the text in the file) and a line with the count.
// Activating a row (double click or Enter) hands its difference to the open handler, which
// shows the page and selects the cell. The window stays beside the main window without
// blocking it; it frees itself when it is closed.
#include "ui/cuiPageCompare.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QTreeWidget;
class cmcGTex;

class cuiCompareWindow final : public QWidget {
    Q_OBJECT
public:
    using OpenHandler = std::function<void(const cuiCellDifference& difference)>;

    // fileName: the compared file's name for the caption.
    cuiCompareWindow(QWidget* owner, cmcGTex& overlay, const std::string& fileName,
                     std::vector<cuiCellDifference> differences, OpenHandler open);
    ~cuiCompareWindow() override;

    [[nodiscard]] QTreeWidget& List() const { return *list_; }
    [[nodiscard]] const std::vector<cuiCellDifference>& Differences() const { return differences_; }

private:
    void activated(int index);

    std::vector<cuiCellDifference> differences_;
    OpenHandler open_;
    QTreeWidget* list_ = nullptr;
    QLabel* count_ = nullptr;
};
