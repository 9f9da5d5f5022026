#pragma once
// The language window: the language sheet (its cell steps and chooses the language setting
// through the cell host, CellHost::Language and SetLanguage, at once) above Cancel and OK.
// The setting found when the window opened is kept:
// - OK switches the program to the chosen language (languageChange, supplied by the main
//   window: reload the texts, rebuild the menu and the tree, close the sheet), but only when
//   the setting differs from the kept one;
// - Cancel and Escape put the kept setting back;
// - the close box leaves the setting as chosen without reloading: the program starts in
//   that language next time.
//
// Create it with new (or Open): the constructor shows the window, and the window frees
// itself when it is closed. While it is open its owner is disabled.
#include "ui/cuiSheetWindow.h"

#include <functional>

class cuiLanguage final : public cuiSheetWindow {
    Q_OBJECT
public:
    using LanguageChange = std::function<void()>;

    // owner: the main window; caption: the window title; overlay: the main text table;
    // sheetName: the language sheet; images: the tree's image list (none: the standard
    // marks); languageChange: what OK runs after a change (none: OK only closes).
    cuiLanguage(QWidget* owner, const std::string& caption, CellHost& host, cmcGTex& overlay,
                const std::string& sheetName, const cuiImageList* images, LanguageChange languageChange);
    ~cuiLanguage() override;

    // Creates and shows the window; the answer is not owned and lives until it is closed.
    static cuiLanguage* Open(QWidget* owner, const std::string& caption, CellHost& host, cmcGTex& overlay,
                             const std::string& sheetName, const cuiImageList* images,
                             LanguageChange languageChange);

    [[nodiscard]] QPushButton& OkButton() const { return *ok_; }
    [[nodiscard]] QPushButton& CancelButton() const { return *cancel_; }
    // The language setting when the window opened.
    [[nodiscard]] int SavedLanguage() const { return saved_; }

protected:
    void Cancelled() override;

private:
    void okClicked();

    CellHost& host_;
    LanguageChange languageChange_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int saved_ = 0;
};
