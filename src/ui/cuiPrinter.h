#pragma once
// The printing engine. Printing never copies the screen: every sheet is built again from its
// sheet reference, for the printer, at the print font size, and cut into pages
// (cuiPrintPage). The pages are shown in the print preview (cuiPreview) first; they go to
// the printer only from the preview's Print button.
//
// A print run (Print): the open editors commit (event 21) and the current sheet keeps its
// column widths; the printer is chosen (when the system lists none, the pages can go into a
// PDF file instead); the main window is disabled; the margin box comes from
// GI_Sys_Printer_Margins; the preview counts and shows the pages. Print pressed: the current
// sheet prints at once; a print-all prints one sheet of the list per 50 ms tick of its timer
// task, all into one document, under the printing window whose button stops it. At every end
// of a run the printing flag (cuiPrintState) is cleared, the list emptied and the main
// window enabled and focused again.
//
// The sheets' fonts are given in the device's own dots (the font height here), so what is
// measured is what is drawn. On the printer (SetPrinter) the cells' padding and rules, made
// for screen pixels, are scaled to its dots; the preview's bitmap (SetPrintTarget) has about
// the screen's resolution and takes them as they are.
//
// A page that does not fit its grid area makes the font smaller, at most three times per
// page; the smaller font stays for the sheet's following pages.
#include "ui/cuiPrintPage.h"

#include <QPointer>
#include <QRect>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CellHost;
class QImage;
class QPaintDevice;
class QWidget;
class cmcGTex;
class cmcPrinter;
class cmcTask;
class cuiImageList;
class cuiPreview;
class cuiPrintingDialog;
class cuiSheet;
class cuiTree;

class cuiPrinter {
public:
    enum class Pass {
        Count,   // count the pages only
        Preview, // lay the pages out and add them to the preview
        Paper,   // lay the pages out and print them into the open document
    };
    // What the main window hands over for a run.
    struct Job {
        bool all = false;             // the print list, else the current sheet
        cuiSheet* current = nullptr;  // the sheet shown
        std::string currentReference; // its reference
        std::string documentTitle;    // the clone file's name: the document's title
        std::string folder;           // where the PDF file dialog opens
    };

    static constexpr int TaskPeriodMs = 50;
    static constexpr int MaxShrinks = 3;
    static constexpr int MultiTables = 16;

    // owner: the main window (disabled during a run). sheetImages: the marks of the sheets
    // (none: the standard marks). toolBarImages: the preview's buttons (images 16 to 20).
    // fontSize: the print font size setting in points, read and written here.
    cuiPrinter(QWidget* owner, CellHost& host, cmcGTex& overlay, const cuiImageList* sheetImages,
               const cuiImageList& toolBarImages, std::int32_t& fontSize);
    ~cuiPrinter();
    cuiPrinter(const cuiPrinter&) = delete;
    cuiPrinter& operator=(const cuiPrinter&) = delete;

    // The print list: sheet references in print order.
    [[nodiscard]] std::vector<std::string>& List() { return list_; }
    void Print(const Job& job);
    // Pages of one sheet in the pass; 0 when the sheet is not printable, its page is missing
    // from the overlay, the margins leave no room, or the run was stopped.
    int PrintSheet(cmcPrinter& printer, const std::string& reference, const QRect& margins, Pass pass);

    // Prints the sheets of references into one document on printer at once, without preview,
    // dialogs or the main window (the command-line tool's print). Answers the pages printed,
    // -1 when the document could not be started or completed.
    int PrintDocument(cmcPrinter& printer, const std::vector<std::string>& references,
                      const std::string& title);

    // A print-all run is printing on its timer task.
    [[nodiscard]] bool Running() const { return running_; }
    // The printing window's button: no more pages.
    void Abort() { abort_ = true; }
    [[nodiscard]] bool Aborted() const { return abort_; }
    [[nodiscard]] int FontSize() const;
    void SetFontSize(int points);
    // The frame font's size in points (GI_Sys_Printer_FrameFont).
    [[nodiscard]] int FrameFontSize();
    [[nodiscard]] cmcGTex& Overlay() { return overlay_; }
    // The preview while it is shown, the printing window while it exists.
    [[nodiscard]] cuiPreview* Preview() const { return preview_.get(); }
    [[nodiscard]] cuiPrintingDialog* PrintingDialog() const { return dialog_.get(); }

    // A built sheet of reference in host, laid out on printer at font height (device dots,
    // negative), or on bitmap when one is given (the preview).
    [[nodiscard]] std::unique_ptr<cuiSheet> MakeSheet(QWidget& host, const std::string& reference,
                                                      QPaintDevice& printer, QImage* bitmap, int fontHeight);
    // The frame of a page of sheet: its title, GI_Sys_AppTitleRev, GI_Sys_Maker.
    void DrawFrame(QPainter& painter, cuiSheet& sheet, const QRect& margins, int dpi);

    // While a user-character sheet is printed or shown in the preview: 1 for
    // GI_Sheet_Common_CEdit, 2 for GI_Sheet_Common_CEdit_Mob, 0 otherwise.
    [[nodiscard]] static int CharacterPrintMode();
    // Sets the mode for a sheet of the reference for its lifetime.
    class CharacterMode {
    public:
        explicit CharacterMode(const std::string& reference);
        ~CharacterMode();
        CharacterMode(const CharacterMode&) = delete;
        CharacterMode& operator=(const CharacterMode&) = delete;
    };

    // The print-all list of a tree: the reference of every node that opens a sheet, in tree
    // order; the multi-table node gives the sixteen tables ("GI_Sheet_MultipleTable,M P,n")
    // and sets multiTables. Pages the overlay lacks are left out.
    [[nodiscard]] static std::vector<std::string> ListFromTree(const cuiTree& tree, cmcGTex& overlay,
                                                               bool& multiTables);

private:
    [[nodiscard]] std::unique_ptr<cmcPrinter> choosePrinter(const Job& job);
    bool runPreview(cmcPrinter& printer, const std::vector<std::string>& references);
    void printCurrent(cmcPrinter& printer, const std::string& reference);
    void tick();
    void failed();
    void finish();
    void setOwnerEnabled(bool enabled);

    QPointer<QWidget> owner_;
    CellHost& host_;
    cmcGTex& overlay_;
    const cuiImageList* sheetImages_;
    const cuiImageList& toolBarImages_;
    std::int32_t& fontSize_;
    std::vector<std::string> list_;
    bool abort_ = false;
    bool pagePrinted_ = false;
    // the print-all run
    bool running_ = false;
    std::size_t next_ = 0;
    QRect margins_;
    std::string title_;
    std::unique_ptr<cmcPrinter> printer_;
    std::unique_ptr<cuiPrintingDialog> dialog_;
    std::unique_ptr<cmcTask> task_;
    std::unique_ptr<cuiPreview> preview_;
};
