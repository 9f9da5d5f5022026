#pragma once
// The main window: the main menu bar, the tool bar row, the tree pane left of a splitter and
// the sheet area right of it, and the status bar (panel 0 the status text, drawn in the
// colours the cells ask for; the model's panel, when it has one, before the last panel).
// It is placed from the settings and kept on screen; closing asks the main window manager
// first, which offers to save and stores the placement. A clone file dropped on the window
// opens as Open would open it.
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <string>

class QSplitter;
class QVBoxLayout;
class cuiMain;
class cuiStatusPanel;

class cuiMainForm final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int MinimumWidth = 400;
    static constexpr int MinimumHeight = 200;
    static constexpr int MinimumTreeWidth = 8;

    // Builds the whole window through the main window manager (its BuildWindow).
    explicit cuiMainForm(cuiMain& main);
    ~cuiMainForm() override;

    [[nodiscard]] QWidget* MenuBarWidget();
    [[nodiscard]] QWidget& TreePane() { return *treePane_; }
    [[nodiscard]] QWidget& SheetArea() { return *sheetArea_; }
    [[nodiscard]] QSplitter& Splitter() { return *splitter_; }
    [[nodiscard]] cuiStatusPanel& StatusPanel() { return *statusPanel_; }
    // The model's status panel, none when it has none.
    [[nodiscard]] QLabel* ModelPanel() const { return modelPanel_.data(); }

    // The tool bar widget of the builder (replacing an earlier one), shown or hidden.
    void SetToolBarWidget(QWidget* bar, bool shown);
    void ShowToolBar(bool shown);
    [[nodiscard]] bool ToolBarShown() const;
    void PlaceTree(QWidget* tree);
    void PlaceSheet(QWidget* sheet);
    // "name[*] - title": the platform shows the modified state in its own way.
    void ShowTitle(const std::string& text, bool modified);
    void RepaintStatus();
    // The model's panel: dark red, white text, as wide as its text and two more characters.
    void ShowModelPanel(const std::string& text);
    // Texts of the form itself after a language change.
    void ApplyTexts();
    // The normal placement and the tree pane's width into the settings.
    void StorePlacement();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    cuiMain& main_;
    QSplitter* splitter_;
    QWidget* toolBarRow_;
    QVBoxLayout* toolBarLayout_;
    QWidget* treePane_;
    QWidget* sheetArea_;
    cuiStatusPanel* statusPanel_;
    QPointer<QWidget> toolBar_;
    QPointer<QLabel> modelPanel_;
    bool splitterPlaced_ = false;
};
