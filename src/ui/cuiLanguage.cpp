#include "ui/cuiLanguage.h"

#include "base/cmcGTex.h"
#include "cells/CellHost.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"

#include <QPushButton>

namespace {
// OK stands this far left of Cancel.
constexpr int buttonGap = 10;
} // namespace

cuiLanguage::cuiLanguage(QWidget* owner, const std::string& caption, CellHost& host, cmcGTex& overlay,
                         const std::string& sheetName, const cuiImageList* images,
                         LanguageChange languageChange)
    : cuiSheetWindow(owner, caption, host, overlay, sheetName, images), host_(host),
      languageChange_(std::move(languageChange))
{
    cancel_ = MakeButton(overlay.GetEntry("GI_AppInd_Button_OkCancel", 1));
    cancel_->setObjectName("cancel");
    ok_ = MakeButton(overlay.GetEntry("GI_AppInd_Button_OkCancel", 0));
    ok_->setObjectName("ok");
    ok_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &cuiLanguage::Cancelled);
    connect(ok_, &QPushButton::clicked, this, &cuiLanguage::okClicked);
    Present({cancel_, ok_}, buttonGap);
    saved_ = host_.Language();
    // The language cell takes the keys at once (space and backspace step, Enter lists).
    Sheet().Grid().setFocus(Qt::OtherFocusReason);
}

cuiLanguage::~cuiLanguage() = default;

cuiLanguage* cuiLanguage::Open(QWidget* owner, const std::string& caption, CellHost& host, cmcGTex& overlay,
                               const std::string& sheetName, const cuiImageList* images,
                               LanguageChange languageChange)
{
    // Owned by its window: it deletes itself when closed (or when the owner goes).
    return new cuiLanguage(owner, caption, host, overlay, sheetName, images, std::move(languageChange));
}

void cuiLanguage::Cancelled()
{
    host_.SetLanguage(saved_);
    close();
}

void cuiLanguage::okClicked()
{
    // The window closes first: the language change rebuilds the owner's menus and tree,
    // and nothing of this window should be painted from the reloaded texts meanwhile.
    const bool changed = host_.Language() != saved_;
    const LanguageChange change = languageChange_;
    close();
    if (changed && change)
        change();
}
