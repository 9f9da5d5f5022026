/*
 * Shows a comparison's differences as a single-selection list of read-only rows, one per
 * difference, with a count line beneath. Each row stores the position of its difference, so
 * activation maps back to the vector the window owns and hands that entry to the open handler. The
 * first row starts as the current one, and the window's width follows its columns' widths.
 */
#include "ui/cuiCompareWindow.h"

#include "base/cmcGTex.h"
#include "base/cmcText.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int columnCount = 5;
// Where each row keeps the number of its difference.
constexpr int indexRole = Qt::UserRole;

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

cuiCompareWindow::cuiCompareWindow(QWidget* owner, cmcGTex& overlay, const std::string& fileName,
                                   std::vector<cuiCellDifference> differences, OpenHandler open)
    : QWidget(owner, Qt::Window), differences_(std::move(differences)), open_(std::move(open))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("compareWindow");
    setWindowTitle(qt(FormatTextArgs(overlay.GetText("GI_AppInd_Compare_Caption"), {fileName})));

    list_ = new QTreeWidget(this);
    list_->setObjectName("differences");
    list_->setColumnCount(columnCount);
    QStringList headings;
    for (int column = 0; column < columnCount; ++column)
        headings << qt(overlay.GetEntry("GI_AppInd_Compare_Headings", column));
    list_->setHeaderLabels(headings);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QList<QTreeWidgetItem*> rows;
    for (std::size_t i = 0; i < differences_.size(); ++i) {
        const cuiCellDifference& cell = differences_[i];
        auto* row = new QTreeWidgetItem(
            QStringList{qt(cell.title), qt(cell.label), qt(cell.heading), qt(cell.first), qt(cell.second)});
        // The stored position, not the row's place in the list, is what activation reads back.
        row->setData(0, indexRole, static_cast<int>(i));
        rows.push_back(row);
    }
    list_->addTopLevelItems(rows);
    for (int column = 0; column < columnCount; ++column)
        list_->resizeColumnToContents(column);
    // With a current row, Enter activates a row right away without a click first.
    if (!rows.isEmpty())
        list_->setCurrentItem(rows.front());
    // Double click and Enter both activate a row.
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* row, int) { activated(row->data(0, indexRole).toInt()); });

    count_ = new QLabel(qt(FormatTextArgs(overlay.GetText("GI_AppInd_Compare_Count"),
                                          {std::to_string(differences_.size())})),
                        this);
    count_->setObjectName("count");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(count_);
    int width = 0;
    for (int column = 0; column < columnCount; ++column)
        width += list_->columnWidth(column);
    // The 40 pixels go beyond the columns; the width stays between 480 and 1000, so columns
    // totalling 300 give 480 and 700 give 740.
    resize(std::clamp(width + 40, 480, 1000), 360);
}

cuiCompareWindow::~cuiCompareWindow() = default;

void cuiCompareWindow::activated(int index)
{
    // A missing handler or a position outside the list makes activation do nothing.
    if (open_ && index >= 0 && static_cast<std::size_t>(index) < differences_.size())
        open_(differences_[static_cast<std::size_t>(index)]);
}
