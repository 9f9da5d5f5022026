#pragma once
// The main window manager: everything the main window shows and does apart from the model's
// own rules. It owns the document (the memory images and the current file), the cell host
// through which every sheet, menu item, tool button and tree node runs its logic, the
// menu, tool bar and tree builders, the current sheet and the remembered views of earlier
// sheets, the file commands, the title, the status text, the 50 ms periodic handler and the
// 250 ms re-check of the warning marks. The model main object indMain derives from it and
// overrides the operations marked virtual; cuiMainForm is the window it fills.
//
// The implementation is split by concern: construction, sheets, periodic work and events
// (cuiMain.cpp), the file commands (cuiMainFile.cpp), the menu commands
// (cuiMainCommands.cpp), the comparison with a file (cuiMainCompare.cpp).
#include "app/indEnviron.h"
#include "base/cmcTick.h"
#include "cells/CellHost.h"
#include "cells/datRecordService.h"
#include "cells/indCloneInfo.h"
#include "cells/indDocument.h"
#include "ui/cuiImageList.h"
#include "ui/cuiPageCompare.h"

#include <QPointer>

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QWidget;
class cmcLinkFactory;
class cmcTask;
class cuiCompareWindow;
class cuiMainForm;
class cuiMenu;
class cuiPrinter;
class cuiSheet;
class cuiToolBar;
class Segchar;
class iuiCloneCommands;
class iuiMainCellHost;
class iuiTree;
struct cmcEvent;

class cuiMain {
public:
    // Answers of ConfirmSave, as the message box buttons.
    enum class Confirm { Yes = 6, No = 7, Cancel = 2 };

    // folder is where the overlay files and the initial clone file lie (trailing separator);
    // links opens the serial and network links of the clone commands.
    cuiMain(indEnviron& env, std::string overlayBaseName, std::string folder, cmcLinkFactory& links);
    virtual ~cuiMain();
    cuiMain(const cuiMain&) = delete;
    cuiMain& operator=(const cuiMain&) = delete;

    // --- overlays ---
    // The start-up loading: the language list, the language setting checked against it,
    // the chosen overlay and the help overlay.
    void LoadOverlays();
    // After the language setting changed: the chosen overlay and the help overlay again.
    void ReloadLanguage();
    // Entries of GI_Sys_Language up to the first that begins with "#", at most 256.
    [[nodiscard]] int LanguageCount() const;
    // The language change of the language window: texts reloaded, menu, tool bar and tree
    // rebuilt, the sheet closed, the title in the new language.
    void ChangeLanguage();

    // --- the window ---
    // Fills the main form: initial file, images, menu, tool bar, tree, status bar; then
    // starts the periodic handler.
    virtual void BuildWindow(cuiMainForm& form);
    // The tree built again from the overlay (and pruned by the model).
    virtual void RebuildTree();
    // Counts errors and warnings of the warning check list and marks the tree nodes.
    virtual void RunWarningCheck(int& errors, int& warnings);
    // A key typed in the About window.
    virtual void AboutKeyPress(char key) { (void)key; }
    // Whether a tree node stays in the tree (the model hides maker-only nodes and others).
    [[nodiscard]] virtual bool KeepsTreeNode(const cmcCellObj& cell) const
    {
        (void)cell;
        return true;
    }
    // The model's status panel (the maker panel): its text, empty when there is none.
    [[nodiscard]] virtual std::string ModelPanelText() const { return {}; }

    // --- sheets ---
    void ShowSheet(const std::string& reference);
    void CloseSheet();
    [[nodiscard]] cuiSheet* CurrentSheet() const;
    [[nodiscard]] const std::string& CurrentReference() const { return sheetReference_; }

    // The model's repeater window for the site in the opening cell's argument.
    virtual void OpenRepeaterWindow(const cmcCellCapsule& opener) { (void)opener; }

    // --- files ---
    void NewFile();
    // 0 success, 1 failure or cancel.
    int OpenFile();
    int OpenPath(const std::string& path);
    // 0 saved, 1 not saved.
    int SaveAs();
    int SavePath(const std::string& path);
    // Save as when untitled, else to the current path.
    int Save();
    Confirm ConfirmSave(bool sameFile);
    // The close query of the main form: false keeps the window open.
    bool QueryClose();
    // The spreadsheet lists (cuiMainLists.cpp): list n of iuiListCsv::Lists written to a CSV
    // file the user chooses; and replaced by one, as one undo step, or left as it was with the
    // refused line and its reason shown.
    void ExportList(int n);
    void ImportList(int n);

    // --- comparison with a file (cuiMainCompare.cpp) ---
    // The file dialog, then CompareWithPath; 0 compared, 1 cancelled or refused.
    int CompareWithFile();
    // Reads the clone file beside the working image (a refused file shows its message and
    // changes nothing) and lays both out page by page: an identical file is said so in one
    // message; otherwise every differing cell is marked on its page and the list of the
    // differences opens. The working image is never changed. 0 compared, 1 refused.
    int CompareWithPath(const std::string& path);
    // The marks go from every page and the list closes.
    void ClearComparison();
    // The titles of the pages whose cells show differently when each of two images in the
    // radio's form is taken as a read would take it (the read-back check of a write), in
    // the tree's order, each once.
    [[nodiscard]] std::vector<std::string> PagesShowingDifferences(const cmcEeprom& first,
                                                                   const cmcEeprom& second);
    [[nodiscard]] bool Comparing() const { return !differences_.empty(); }
    [[nodiscard]] const std::vector<cuiCellDifference>& Differences() const { return differences_; }
    // The list of the differences while it is open, none otherwise.
    [[nodiscard]] cuiCompareWindow* CompareWindow() const;

    // --- state ---
    [[nodiscard]] bool IsModified();
    void MarkSaved();
    void MarkModified();
    void RefreshTitle();
    // The current path, or the dialog folder followed by "Untitled".
    [[nodiscard]] std::string CurrentPath() const;
    // The file name part of CurrentPath.
    [[nodiscard]] std::string CurrentFileName() const;
    [[nodiscard]] std::string TitleText() const;
    [[nodiscard]] const std::string& DialogFolder() const { return dialogFolder_; }
    void ScheduleRecheck();
    void SetStatusText(const std::string& text, std::uint32_t textColour, std::uint32_t background);

    // --- the cells' view of the main window ---
    void RunCommand(int logic, int arg, const std::string& text);
    // Undo (or redo) of the last edit of the working image; the views are rebuilt once the
    // command that asked has returned (it may run inside the sheet being rebuilt).
    void StepHistory(bool redo);
    [[nodiscard]] CellMenuState MenuState() const;
    [[nodiscard]] std::optional<std::string> RecentEntry(int n);
    // After every cell run that carried an event: the re-check and the modified state.
    void AfterEventRun();

    [[nodiscard]] indEnviron& Env() { return env_; }
    [[nodiscard]] const indEnviron& Env() const { return env_; }
    [[nodiscard]] const std::string& Folder() const { return folder_; }
    [[nodiscard]] indDocument& Document() { return document_; }
    [[nodiscard]] iuiMainCellHost& Host() { return *host_; }
    [[nodiscard]] iuiCloneCommands& Clone() { return *clone_; }
    [[nodiscard]] cuiMainForm* Form() const;
    [[nodiscard]] iuiTree* Tree() const { return tree_.get(); }
    [[nodiscard]] cuiMenu* Menu() const { return menu_.get(); }
    [[nodiscard]] cuiToolBar* ToolBar() const { return toolBar_.get(); }
    [[nodiscard]] const cuiImageList& TreeImages() const { return treeImages_; }
    // The segment-character table, loaded with the window.
    [[nodiscard]] const Segchar* SegmentCharacters() const { return segchar_.get(); }
    [[nodiscard]] const std::string& StatusText() const { return statusText_; }
    [[nodiscard]] std::optional<std::uint32_t> StatusTextColour() const { return statusTextColour_; }
    [[nodiscard]] std::optional<std::uint32_t> StatusBackground() const { return statusBackground_; }
    [[nodiscard]] bool RecheckPending() const { return recheck_ != nullptr; }
    // The periodic handler once (tests run it on virtual time through the timers as well).
    void Periodic();

    // --- help (cuiMainHelp.cpp) ---
    // The help file: its folder + GI_Sys_MyHelpFile.
    [[nodiscard]] std::string HelpFile() const;
    // The help window on the help file ("") or on a page of its folder.
    void ShowHelp(const std::string& page);
    // The page "topic.htm" of the help folder in the help popup at the mouse cursor.
    void ShowHelpPopup(int topic);

protected:
    // Events of the main window manager; the model handles its own first.
    virtual void HandleEvent(const cmcEvent& event);
    // The model's own part of a tree rebuild and of a language change.
    virtual void AfterTreeBuilt() {}
    // Clone commands the model carries out.
    virtual void CloneRead();
    virtual void CloneWrite();
    virtual void ShowAbout();
    virtual void OpenLanguageWindow();
    // The clone information window on a copy of the record.
    void ShowCloneInfo(const indCloneInfo& info);
    // The model's menu commands; false when the logic is not one of them.
    virtual bool RunModelCommand(int logic, int arg, const std::string& text);

    [[nodiscard]] QWidget* TreePane() const;
    [[nodiscard]] bool InitialFileLoaded() const { return initialLoaded_; }

    // The adjustment branches of the tree are shown while set (an adjustment read sets it;
    // New, Open and a read clear it); the adjustment window is on while the other is set.
    bool adjustTree_ = false;
    bool adjustWindow_ = false;

private:
    struct View {
        std::string reference;
        int topRow = 0;
        int leftCol = 0;
        int row = 0;
        int col = 0;
    };

    static void onEvent(void* user, const cmcEvent& event);
    void loadInitialFile();
    void buildMenus();
    void treeNodeChosen(const cmcCellObj& cell);
    void pruneTree();
    void markTree(const std::set<std::string>& errors, const std::set<std::string>& warnings);
    void afterDocumentReplaced();
    void refreshAfterHistoryStep();
    void setFontSize(int percent);
    void toggleToolBar();
    bool readFile(const std::string& path);
    // Opens a clone file into scratch (a copy of the document); false when it was refused.
    bool readFileBeside(const std::string& path, indDocument& scratch);
    void markDifferences(cuiSheet& sheet) const;
    void showDifference(const cuiCellDifference& difference);
    // The comparison ends once the working image is no longer the image compared.
    void endComparisonOnChange();
    [[nodiscard]] static bool pageExists(const std::string& reference);

    indEnviron& env_;
    std::string baseName_;
    std::string folder_;
    indDocument document_;
    std::unique_ptr<datRecordService> records_;
    std::unique_ptr<iuiMainCellHost> host_;
    std::unique_ptr<iuiCloneCommands> clone_;
    QPointer<cuiMainForm> form_;
    cuiImageList treeImages_;
    cuiImageList toolBarImages_;
    std::unique_ptr<cuiMenu> menu_;
    std::unique_ptr<cuiToolBar> toolBar_;
    std::unique_ptr<iuiTree> tree_;
    QPointer<cuiSheet> sheet_;
    std::string sheetReference_;
    std::string unavailable_; // the page last asked for that the overlay lacks
    std::list<View> views_;   // newest first, one per reference
    bool focusOutsideTree_ = false;
    bool fontChanged_ = false;
    bool initialLoaded_ = false;
    std::string dialogFolder_;
    std::string statusText_;
    // The status panel's colours as cell colours; none: the system's text and face colours.
    std::optional<std::uint32_t> statusTextColour_;
    std::optional<std::uint32_t> statusBackground_;
    std::unique_ptr<cmcTask> periodic_;
    std::unique_ptr<cmcTick> recheck_;
    indCloneInfo shownInfo_; // what the clone information window shows
    std::unique_ptr<Segchar> segchar_;
    // The comparison: its differing cells, the working image they were found in, the list.
    std::vector<cuiCellDifference> differences_;
    std::unique_ptr<cmcEeprom> comparedImage_;
    QPointer<cuiCompareWindow> compareWindow_;

    // --- printing (cuiMainPrint.cpp) ---
public:
    // The current sheet, through the print preview.
    void PrintCurrent();
    // Every sheet of the tree (the sixteen multi-tables for the multi-table node), through the
    // print preview, one sheet per tick of the printer's task.
    void PrintAll();
    // The printing engine, none before the first print.
    [[nodiscard]] cuiPrinter* Printer() const { return printer_.get(); }

private:
    struct PrinterDeleter {
        void operator()(cuiPrinter* printer) const;
    };
    cuiPrinter& printer();
    // Declared last: it goes first, while the window and the cell host it uses still exist.
    std::unique_ptr<cuiPrinter, PrinterDeleter> printer_;
};
