#pragma once
// The model main object of this radio family: the main window manager with the model's
// identity and rules: the beta notice and the command-line words at start, the maker mode
// (with its dark-red status panel and the maker-only tree nodes) and the factory adjustment
// mode, the model tree (root caption, the bank branch under the memory-channel node), the
// clone commands' views (after a read, after a write, the clone information window), the
// model conversion command, the repeater data files and the adjustment mode (iuiAdjustMode).
#include "app/cuiMain.h"
#include "ui/cuiWindowPlacement.h"

#include <QPointer>

#include <memory>

#include <string>
#include <vector>

class iuiAdjustMode;
class iuiRptSetWin;

class indMain : public cuiMain {
public:
    static constexpr const char* OverlayBaseName = "RB8826T";
    // The tree picture of the adjustment nodes: a node flagged as special with this picture
    // belongs to the adjustment tree, any other flagged node to the maker mode.
    static constexpr int AdjustNodeImage = 12;

    // Loads the overlay files from folder (with a trailing separator).
    indMain(indEnviron& env, const std::string& folder, cmcLinkFactory& links);
    ~indMain() override;

    // After the main form is shown: the beta notice, then the command-line words, argument
    // 0 included, compared in lower case as a whole: every "/mintaro" enters the maker mode,
    // then every "/glimmer_kit" the factory adjustment mode. Nothing else is taken from them.
    void Start(const std::vector<std::string>& arguments);
    void ApplyCommandLine(const std::vector<std::string>& arguments);
    // "/mintaro" or "/glimmer_kit" in any letter case.
    [[nodiscard]] static bool IsProgramWord(const std::string& argument);

    // Asks the maker caution; OK switches the maker mode on for the rest of the run.
    void EnterMakerMode();
    // Asks the factory adjustment caution; OK switches that mode on.
    void EnterFactoryAdjustMode();
    // A key typed in the About window, matched against the maker word.
    void MakerKeyTyped(char key);
    void AboutKeyPress(char key) override { MakerKeyTyped(key); }

    // The model conversion: only model type 0 exists, so it changes nothing here.
    void ChangeModel(int modelType, bool confirm);

    // Repeater data files of the current repeater site: 0 done, 1 failed or cancelled.
    int OpenRepeaterData();
    int SaveRepeaterData();
    int OpenRepeaterDataPath(const std::string& path);
    int SaveRepeaterDataPath(const std::string& path);
    // The repeater window of the site in the opening cell's argument, with Load and Save on
    // the repeater data files and its placement kept with the edit-window positions.
    void OpenRepeaterWindow(const cmcCellCapsule& opener) override;
    [[nodiscard]] iuiRptSetWin* RepeaterWindow() const;
    // How the model windows find and store their placement: in the edit-window positions.
    [[nodiscard]] cuiPlacementHooks WindowPlacementHooks();

    // The adjustment mode: entering it, its window, its exchanges and backups.
    [[nodiscard]] iuiAdjustMode& Adjustment() { return *adjust_; }
    // The adjustment window went: the flag is cleared and the warning check re-armed.
    void AdjustWindowClosed();
    [[nodiscard]] bool AdjustTreeShown() const { return adjustTree_; }
    [[nodiscard]] bool AdjustWindowShown() const { return adjustWindow_; }

    [[nodiscard]] bool MakerMode() const { return makerMode_; }
    [[nodiscard]] bool FactoryAdjustMode() const { return factoryAdjustMode_; }
    [[nodiscard]] int MakerCharsTyped() const { return makerCharsTyped_; }
    [[nodiscard]] bool KeepsTreeNode(const cmcCellObj& cell) const override;
    [[nodiscard]] std::string ModelPanelText() const override;
    // The base check, then the bank pictures and the channel sheets' titles follow.
    void RunWarningCheck(int& errors, int& warnings) override;
    // The folder of the read archive (indMainArchive.cpp): every image read from a radio is
    // kept there as a clone file named by the radio's serial number and the time of the read.
    [[nodiscard]] static std::string ArchiveFolder();

protected:
    void HandleEvent(const cmcEvent& event) override;
    void AfterTreeBuilt() override;
    bool RunModelCommand(int logic, int arg, const std::string& text) override;

private:
    void updateTree();
    void imageRead();
    // Keeps the image just read in the archive; a failure is shown and changes nothing else.
    void archiveRead();

    bool makerMode_ = false;
    bool factoryAdjustMode_ = false;
    int makerCharsTyped_ = 0;
    std::string repeaterPath_;
    QPointer<iuiRptSetWin> repeaterWindow_;
    std::unique_ptr<iuiAdjustMode> adjust_;
};
