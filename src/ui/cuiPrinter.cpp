/*
 * Drives a print run from request to paper. Print commits edits, picks a printer or a PDF file,
 * disables the owner window and runs the preview, which first counts pages with PrintSheet in a
 * Count pass and then lays them out in a Preview pass. When the preview asks to print, the current
 * sheet prints at once, while a print-all run hands the printer to the timer task, whose tick
 * prints one sheet per call into one document. finish closes every run: it stops the task, ends an
 * open document, empties the list, clears the printing flag and re-enables the owner.
 */
#include "ui/cuiPrinter.h"

#include "base/cmcEvMan.h"
#include "base/cmcFileDialog.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcTask.h"
#include "base/cmcText.h"
#include "platform/cmcPrinter.h"
#include "platform/cmcPrinterSystem.h"
#include "ui/cuiPreview.h"
#include "ui/cuiPrintState.h"
#include "ui/cuiPrintingDialog.h"
#include "ui/cuiSheet.h"
#include "ui/cuiSheetFactory.h"
#include "ui/cuiSheetRef.h"
#include "ui/cuiTree.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>

namespace {
// The print font size is held within these bounds: a stored 20 reads as 12, and a request of 5 is
// kept as 8.
constexpr int smallestFontSize = 8;
constexpr int largestFontSize = 12;
constexpr char multiTableSheet[] = "GI_Sheet_MultipleTable";

// Set only by a CharacterMode object and put back to 0 by its destructor.
int characterMode = 0;

// Printer dots to bitmap pixels.
int toBitmap(int dots, int bitmapDpi, int printerDpi)
{
    // Integer scaling by the ratio of resolutions: 600 dots at 600 dpi become 600*96/600 = 96
    // pixels at 96 dpi. The max keeps a zero printer dpi from dividing by zero.
    return dots * bitmapDpi / std::max(printerDpi, 1);
}

// The edges are converted, not the width. At 300 dpi to 100 dpi, x 2 and width 2 give left 0 and
// right 1, so the width is 1, where converting the width alone would give 0.
QRect toBitmap(const QRect& box, int bitmapDpi, int printerDpi)
{
    const int left = toBitmap(box.x(), bitmapDpi, printerDpi);
    const int top = toBitmap(box.y(), bitmapDpi, printerDpi);
    const int right = toBitmap(box.x() + box.width(), bitmapDpi, printerDpi);
    const int bottom = toBitmap(box.y() + box.height(), bitmapDpi, printerDpi);
    return {left, top, right - left, bottom - top};
}

// Depth-first in child order, so the list follows the tree from top to bottom. A node adds
// something only when its cell has non-empty argument text and the overlay has the page of that
// reference's sheet name.
void addReferences(const cuiTree& tree, QTreeWidgetItem* node, cmcGTex& overlay,
                   std::vector<std::string>& list, bool& multiTables)
{
    const cmcCellObj* cell = tree.CellOf(node);
    if (cell != nullptr && cell->argText && !cell->argText->empty()) {
        const std::string& reference = *cell->argText;
        const std::string name = cuiSheetRef::Parse(reference).name;
        if (cuiPrintPage::PageExists(overlay, name)) {
            // The multi-table sheet becomes MultiTables references, tables 0 to 15, and reports
            // itself through multiTables. Any other sheet keeps its whole reference as given.
            if (name == multiTableSheet) {
                for (int table = 0; table < cuiPrinter::MultiTables; ++table)
                    list.push_back(Format("%s,M P,%d", multiTableSheet, table));
                multiTables = true;
            } else {
                list.push_back(reference);
            }
        }
    }
    // Children are visited even when their parent added nothing.
    for (int i = 0; i < node->childCount(); ++i)
        addReferences(tree, node->child(i), overlay, list, multiTables);
}
} // namespace

cuiPrinter::cuiPrinter(QWidget* owner, CellHost& host, cmcGTex& overlay, const cuiImageList* sheetImages,
                       const cuiImageList& toolBarImages, std::int32_t& fontSize)
    : owner_(owner), host_(host), overlay_(overlay), sheetImages_(sheetImages), toolBarImages_(toolBarImages),
      fontSize_(fontSize), task_(std::make_unique<cmcTask>())
{
    // Ticks come only after Print sets the period for a print-all run; finish sets it back to -1.
    task_->SetHandler([this](cmcTask&) { tick(); });
}

cuiPrinter::~cuiPrinter()
{
    // A run still going when the printer object dies is finished, so its document is ended and the
    // owner enabled.
    if (running_)
        finish();
    cmcTask::Release(std::move(task_));
}

int cuiPrinter::FontSize() const
{
    // The referenced setting is read each time, so a value written elsewhere is clamped here too.
    return std::clamp(static_cast<int>(fontSize_), smallestFontSize, largestFontSize);
}

void cuiPrinter::SetFontSize(int points)
{
    fontSize_ = std::clamp(points, smallestFontSize, largestFontSize);
}

int cuiPrinter::FrameFontSize()
{
    // atoi gives 0 for empty or non-numeric text; the max turns that, or any negative size, into 1
    // point.
    return std::max(1, std::atoi(overlay_.GetText("GI_Sys_Printer_FrameFont").c_str()));
}

// --- the run ------------------------------------------------------------------------------

void cuiPrinter::Print(const Job& job)
{
    // No second run while a print-all is on its timer or a preview is open.
    if (running_ || preview_)
        return;
    // Nothing to print: the list and flag are reset as at a run's end, and the owner is left as it
    // is.
    if (!job.all && job.current == nullptr) {
        list_.clear();
        cuiPrintState::SetPrinting(false);
        return;
    }
    cmcEvents().Send(cmcEvCode::CommitEdits);
    std::vector<std::string> references;
    bool currentPrintable = false;
    if (job.current != nullptr) {
        // Printability is read before the preview and used after it.
        job.current->SaveColumnWidths();
        currentPrintable = job.current->IsPrintable();
    }
    // When the current sheet cannot print, the reference list is empty and the preview still runs.
    if (job.all)
        references = list_;
    else if (job.current->CanPrint())
        references.push_back(job.currentReference);

    std::unique_ptr<cmcPrinter> printer = choosePrinter(job);
    // No printer and no PDF path ends the run here, before the owner is disabled.
    if (!printer) {
        list_.clear();
        cuiPrintState::SetPrinting(false);
        return;
    }
    // From here every path ends in finish, which enables the owner again.
    setOwnerEnabled(false);
    abort_ = false;
    pagePrinted_ = false;
    // The window is made now but shown only after the preview; its button calls Abort.
    dialog_ = std::make_unique<cuiPrintingDialog>(
        owner_.data(), overlay_.GetEntry("GI_Sys_Printer_PrintingDialog", 0),
        overlay_.GetEntry("GI_Sys_Printer_PrintingDialog", 1),
        overlay_.GetEntry("GI_Sys_Printer_PrintingDialog", 2), [this] { Abort(); });
    // The margin box in printer dots is kept in margins_ for the preview and for every tick.
    margins_ = cuiPrintPage::MarginBox(overlay_.GetText("GI_Sys_Printer_Margins"), printer->DotsPerInch(),
                                       printer->PageSize());
    // The preview answers whether printing was asked for; otherwise the run ends with nothing
    // printed.
    if (!runPreview(*printer, references)) {
        finish();
        return;
    }
    title_ = job.documentTitle;
    dialog_->Present();
    QCoreApplication::processEvents(); // the printing window shows before the first page
    // The printer moves into printer_ so it outlives this call; the first tick begins the
    // document.
    if (job.all) {
        printer_ = std::move(printer);
        next_ = 0;
        running_ = true;
        task_->SetPeriod(TaskPeriodMs);
        return;
    }
    // The current sheet prints synchronously; the local printer is destroyed after finish.
    if (currentPrintable)
        printCurrent(*printer, job.currentReference);
    finish();
}

std::unique_ptr<cmcPrinter> cuiPrinter::choosePrinter(const Job& job)
{
    cmcPrinterSystem& system = cmcPrinters();
    if (system.HasPrinter())
        return system.ChoosePrinter(owner_.data());
    // Only reached when the system lists no printer; refusing the PDF offer shows the no-printer
    // message.
    const std::string caption = overlay_.GetText("GI_Sys_AppTitle");
    // Without a printer the pages can still be kept, as a PDF file.
    if (cmcMessageBox(overlay_.GetMultiLineText("GI_Sys_Printer_OfferPdf"), caption, cmcMbButtons::YesNo,
                      cmcMbIcon::Exclamation) != cmcMbResult::Yes) {
        cmcMessageBox(overlay_.GetMultiLineText("GI_Sys_Printer_NoPrinter"), caption, cmcMbButtons::Ok,
                      cmcMbIcon::Error);
        return nullptr;
    }
    cmcFileDialogRequest request;
    request.save = true;
    request.defaultExt = overlay_.GetEntry("GI_Sys_Dialog_FPdf", 0);
    request.filter = overlay_.GetEntry("GI_Sys_Dialog_FPdf", 1);
    request.folder = job.folder;
    // The title's base name loses only its last extension ("a.b.c" gives "a.b"); an empty one
    // becomes "Untitled"; the dialog's default extension is added.
    const QString base = QFileInfo(QString::fromStdString(job.documentTitle)).completeBaseName();
    request.fileName = (base.isEmpty() ? QString("Untitled") : base).toStdString() + "." + request.defaultExt;
    const std::optional<std::string> path = cmcFileDialog(request);
    // Cancelling the file dialog ends the run as having no printer does.
    if (!path)
        return nullptr;
    return system.PdfPrinter(*path, owner_.data());
}

bool cuiPrinter::runPreview(cmcPrinter& printer, const std::vector<std::string>& references)
{
    // The preview exists before both passes because the Preview pass adds pages to preview_. Both
    // passes build on the real printer, so layout is in printer dots and is only converted to
    // bitmap pixels afterwards.
    preview_ = std::make_unique<cuiPreview>(owner_.data(), *this, printer, margins_, toolBarImages_);
    int count = 0;
    for (const std::string& reference : references)
        count += PrintSheet(printer, reference, margins_, Pass::Count);
    // The total from the Count pass reaches the preview before any page is added.
    preview_->Prepare(count);
    for (const std::string& reference : references)
        (void)PrintSheet(printer, reference, margins_, Pass::Preview);
    const bool requested = preview_->Run();
    // Clearing preview_ lets Print and PrintDocument start again and makes Preview() null.
    preview_.reset();
    return requested;
}

void cuiPrinter::printCurrent(cmcPrinter& printer, const std::string& reference)
{
    if (!printer.BeginDocument(title_)) {
        failed();
        return;
    }
    {
        // The mode covers this sheet only and is back to 0 before EndDocument.
        const CharacterMode mode(reference);
        (void)PrintSheet(printer, reference, margins_, Pass::Paper);
    }
    if (!printer.EndDocument())
        failed();
}

// Synchronous: local margins, and no preview, dialog, list or owner changes. The sum of pages is
// discarded as -1 when the document fails to end.
int cuiPrinter::PrintDocument(cmcPrinter& printer, const std::vector<std::string>& references,
                              const std::string& title)
{
    if (running_ || preview_)
        return -1;
    abort_ = false;
    // Reset so the first page uses the page BeginDocument opened instead of calling NewPage.
    pagePrinted_ = false;
    const QRect margins = cuiPrintPage::MarginBox(overlay_.GetText("GI_Sys_Printer_Margins"),
                                                  printer.DotsPerInch(), printer.PageSize());
    if (!printer.BeginDocument(title))
        return -1;
    int pages = 0;
    for (const std::string& reference : references) {
        const CharacterMode mode(reference);
        pages += PrintSheet(printer, reference, margins, Pass::Paper);
    }
    return printer.EndDocument() ? pages : -1;
}

// One sheet of the print-all list per tick, all into one document.
void cuiPrinter::tick()
{
    // A tick before the printer is handed over, or after finish, does nothing.
    if (!running_ || !printer_)
        return;
    // The document begins on the first tick only; the InDocument test keeps it from beginning
    // twice.
    if (next_ == 0 && !printer_->InDocument() && !printer_->BeginDocument(title_)) {
        failed();
        finish();
        return;
    }
    // One reference per tick, with next_ advanced first. After Abort, PrintSheet returns 0, so the
    // rest of the list passes one reference per tick without pages.
    if (next_ < list_.size()) {
        const std::string reference = list_[next_++];
        const CharacterMode mode(reference);
        (void)PrintSheet(*printer_, reference, margins_, Pass::Paper);
    }
    // Tested in the same tick, so the document ends right after the last sheet; an empty list
    // begins and ends an empty document on the first tick.
    if (next_ >= list_.size()) {
        if (!printer_->EndDocument())
            failed();
        finish();
    }
}

void cuiPrinter::failed()
{
    cmcMessageBox(overlay_.GetMultiLineText("GI_Sys_Printer_Failed"), overlay_.GetText("GI_Sys_AppTitle"),
                  cmcMbButtons::Ok, cmcMbIcon::Error);
}

void cuiPrinter::finish()
{
    // Callable from any state: a document still open in printer_ is ended here, so a stopped run
    // closes it too.
    task_->SetPeriod(-1);
    running_ = false;
    next_ = 0;
    if (printer_ && printer_->InDocument() && !printer_->EndDocument())
        failed();
    printer_.reset();
    dialog_.reset();
    list_.clear();
    cuiPrintState::SetPrinting(false);
    setOwnerEnabled(true);
}

void cuiPrinter::setOwnerEnabled(bool enabled)
{
    // owner_ is a QPointer, so a destroyed owner window reads as null and is skipped.
    if (owner_.isNull())
        return;
    owner_->setEnabled(enabled);
    if (enabled) {
        owner_->window()->activateWindow();
        owner_->setFocus(Qt::OtherFocusReason);
    }
}

// --- one sheet ------------------------------------------------------------------------------

std::unique_ptr<cuiSheet> cuiPrinter::MakeSheet(QWidget& host, const std::string& reference,
                                                QPaintDevice& printer, QImage* bitmap, int fontHeight)
{
    // The sheet is a child of host; in PrintSheet the host is declared first, so it outlives every
    // sheet made there.
    std::unique_ptr<cuiSheet> sheet(cuiCreateSheet(&host, host_, overlay_, reference, sheetImages_));
    // On the printer the cells' padding and rules are counted in screen pixels and scaled
    // to its dots; the preview's bitmap has about the screen's resolution.
    if (bitmap != nullptr)
        sheet->SetPrintTarget(&printer, bitmap);
    else
        sheet->SetPrinter(&printer);
    // Target and font height are set before Build, so the build lays out in the device's dots.
    sheet->SetPrintToBitmap(bitmap != nullptr);
    sheet->SetFontHeight(fontHeight);
    sheet->Build();
    return sheet;
}

void cuiPrinter::DrawFrame(QPainter& painter, cuiSheet& sheet, const QRect& margins, int dpi)
{
    // The same positive height goes to GridArea in PrintSheet, so the frame drawn fills the room
    // the area leaves.
    const int a = std::abs(cuiPrintPage::FontHeight(FrameFontSize(), dpi));
    cuiPrintPage::DrawFrame(painter, margins, cuiPrintPage::FrameFont(overlay_, sheet.SheetName(), a), a,
                            sheet.GetTitle(), overlay_.GetText("GI_Sys_AppTitleRev"),
                            overlay_.GetText("GI_Sys_Maker"));
}

int cuiPrinter::PrintSheet(cmcPrinter& printer, const std::string& reference, const QRect& margins, Pass pass)
{
    // An aborted run or a missing page gives 0 without building anything.
    if (abort_ || !cuiPrintPage::PageExists(overlay_, cuiSheetRef::Parse(reference).name))
        return 0;
    const int dpi = printer.DotsPerInch();
    // Negative, in device dots: 10 points at 600 dpi give 6000 / -72 = -83.
    int height = cuiPrintPage::FontHeight(FontSize(), dpi);
    QWidget host; // never shown
    std::unique_ptr<cuiSheet> sheet = MakeSheet(host, reference, printer.Device(), nullptr, height);
    if (!sheet->IsPrintable())
        return 0;
    const QRect area =
        cuiPrintPage::GridArea(margins, std::abs(cuiPrintPage::FontHeight(FrameFontSize(), dpi)));
    // Margins and a frame that fill the page leave no area and so no pages.
    if (area.width() <= 0 || area.height() <= 0)
        return 0;
    // The breaks come from the first build and hold for the smaller fonts too.
    const std::vector<cuiPrintPage::Page> layout = cuiPrintPage::Pages(*sheet, area.size());
    // The layout is cut once, so later passes give at most this many pages.
    if (pass == Pass::Count)
        return static_cast<int>(layout.size());
    // Kept to detect a rebuild that gives the sheet another shape.
    const int colCount = sheet->ColCount();
    const int rowCount = sheet->RowCount();

    int pages = 0;
    for (const auto& [colChunk, rowChunk] : layout) {
        // Tested per page, so an abort taken during processEvents stops after the page in hand.
        if (abort_ || !sheet->IsPrintable())
            return pages;
        // An overflowing page is rebuilt smaller up to MaxShrinks times. Area 1000×800 and used
        // 1250×800 give scale min(1.0, 0.8) = 0.8, so -83 becomes -66. The page after the last
        // rebuild is drawn whether it fits or not, and the smaller height stays for later pages.
        for (int shrink = 0; shrink < MaxShrinks; ++shrink) {
            const QSize used = cuiPrintPage::Measure(*sheet, colChunk, rowChunk);
            if (used.width() <= area.width() && used.height() <= area.height())
                break;
            const double scale = std::min(static_cast<double>(area.height()) / std::max(used.height(), 1),
                                          static_cast<double>(area.width()) / std::max(used.width(), 1));
            // A height of 0 would mean "no height given": one dot is the least.
            height = -std::max(1, static_cast<int>(std::abs(height) * scale));
            sheet.reset();
            sheet = MakeSheet(host, reference, printer.Device(), nullptr, height);
            // The chunks were cut from the first build; with other counts they would name other
            // cells.
            if (sheet->ColCount() != colCount || sheet->RowCount() != rowCount)
                return pages; // the sheet changed under the run
        }
        const QSize used = cuiPrintPage::Measure(*sheet, colChunk, rowChunk);
        if (pass == Pass::Paper) {
            // NewPage comes only between pages, tracked across sheets by pagePrinted_. A closed
            // document or a failed NewPage ends the sheet.
            if (!printer.InDocument() || (pagePrinted_ && !printer.NewPage()))
                return pages;
            pagePrinted_ = true;
            QPainter& painter = *printer.Painter();
            DrawFrame(painter, *sheet, margins, dpi);
            cuiPrintPage::DrawCells(painter, *sheet, area.topLeft(), colChunk, rowChunk);
        } else if (preview_) {
            const int bitmapDpi = preview_->BitmapDpi();
            dst_Preview page;
            page.reference = reference;
            page.margins = toBitmap(margins, bitmapDpi, dpi);
            page.measured = toBitmap(QRect(area.topLeft(), used), bitmapDpi, dpi);
            page.firstCol = colChunk.first;
            page.colCount = colChunk.count;
            page.firstRow = rowChunk.first;
            page.rowCount = rowChunk.count;
            page.fontHeight = height;
            preview_->AddPage(std::move(page));
        }
        ++pages;
        if (pass == Pass::Paper)
            QCoreApplication::processEvents(); // the printing window's button
    }
    return pages;
}

// --- character print mode and the tree's list ---------------------------------------------------

int cuiPrinter::CharacterPrintMode()
{
    return characterMode;
}

cuiPrinter::CharacterMode::CharacterMode(const std::string& reference)
{
    const std::string name = cuiSheetRef::Parse(reference).name;
    // Modes do not stack: any destructor sets 0 even while an outer object still lives.
    characterMode = name == "GI_Sheet_Common_CEdit" ? 1 : name == "GI_Sheet_Common_CEdit_Mob" ? 2 : 0;
}

cuiPrinter::CharacterMode::~CharacterMode()
{
    characterMode = 0;
}

std::vector<std::string> cuiPrinter::ListFromTree(const cuiTree& tree, cmcGTex& overlay, bool& multiTables)
{
    std::vector<std::string> list;
    // Cleared first, so it reports this tree alone; a tree without a view gives an empty list.
    multiTables = false;
    const QTreeWidget* view = tree.View();
    if (view == nullptr)
        return list;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        addReferences(tree, view->topLevelItem(i), overlay, list, multiTables);
    return list;
}
