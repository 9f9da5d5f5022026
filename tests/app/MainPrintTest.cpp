// The main window's print commands: print-all walks the tree (the multi-table node gives its
// sixteen tables and turns the print-only blocks on for the run), print-current prints the
// shown sheet; both through the preview and onto a printer that prints into page images, on
// virtual time.
// The cells' headers come before Qt's: Qt defines "slots" as a macro.
#include "cells/clLogic.h"
#include "support/ShippedTexts.h"

#include "app/cuiMainForm.h"
#include "app/indMain.h"
#include "base/cmcEvMan.h"
#include "base/cmcFileDialog.h"
#include "base/cmcManualTimers.h"
#include "base/cmcMemorySettingsStore.h"
#include "base/cmcScriptedResponder.h"
#include "base/cmcTextTables.h"
#include "link/cmcMemoryLink.h"
#include "platform/cmcImagePrinterSystem.h"
#include "ui/cuiPreview.h"
#include "ui/cuiPrintPage.h"
#include "ui/cuiPrintState.h"
#include "ui/cuiPrinter.h"
#include "ui/cuiSheetRef.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class MainPrintTest : public testing::Test {
protected:
    MainPrintTest() : previous_(cmcSetEvMan(&events))
    {
        model = std::make_unique<indMain>(env, ShippedTexts::ProgramFolder(), link.Factory());
        form = std::make_unique<cuiMainForm>(*model);
        form->show();
        settle();
    }
    ~MainPrintTest() override
    {
        form.reset();
        model.reset();
        cmcSetEvMan(previous_);
        cuiPrintState::SetPrinting(false);
    }

    void settle(int ms = 400)
    {
        for (int t = 0; t < ms; t += 10) {
            timers.Advance(10);
            QCoreApplication::processEvents();
        }
    }
    // Runs the menu command; while the preview is open, look runs on it and Print is pressed.
    bool print(clLogic command, const std::function<void(cuiPreview&)>& look)
    {
        bool shown = false;
        QObject context;
        QTimer::singleShot(0, &context, [&] {
            cuiPreview* preview = model->Printer() != nullptr ? model->Printer()->Preview() : nullptr;
            if (preview == nullptr)
                return;
            shown = true;
            look(*preview);
            preview->PrintButton().click();
        });
        model->RunCommand(clIndex(command), 0, "");
        return shown;
    }

    ShippedTexts texts;
    cmcManualTimers timers;
    cmcScriptedResponder boxes;
    cmcScriptedFileChooser files;
    cmcEvMan events;
    cmcEvMan* previous_;
    cmcMemorySettingsStore store;
    indEnviron env{"Torvane Main Print Test Mutex", "Software\\Test", store, {0, 0, 1280, 1024}};
    cmcMemoryLink link;
    // A5 at 150 dpi keeps the page images of a whole print-all small.
    cmcImagePrinterSystem printers{QSize(874, 1240), 150};
    std::unique_ptr<indMain> model;
    std::unique_ptr<cuiMainForm> form;
};

TEST_F(MainPrintTest, PrintAllWalksTheTreeWithTheSixteenMultiTables)
{
    std::vector<std::string> listed;
    int pages = 0;
    bool flagDuringRun = false;
    bool windowDisabled = false;
    ASSERT_TRUE(print(clLogic::CL_Menu_File_Print_All, [&](cuiPreview& preview) {
        listed = model->Printer()->List();
        pages = preview.PageCount();
        flagDuringRun = cuiPrintState::Printing();
        windowDisabled = !form->isEnabled();
    }));
    EXPECT_TRUE(flagDuringRun);
    EXPECT_TRUE(windowDisabled);

    // The tree's pages in tree order, the multi-table node as its sixteen tables.
    const auto at = [&](const std::string& reference) {
        return std::find(listed.begin(), listed.end(), reference) - listed.begin();
    };
    const auto first = at("GI_Sheet_MultipleTable,M P,0");
    ASSERT_LT(first + 15, static_cast<long>(listed.size()));
    for (int table = 0; table < 16; ++table)
        EXPECT_EQ(listed[static_cast<std::size_t>(first + table)],
                  "GI_Sheet_MultipleTable,M P," + std::to_string(table));
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [](const std::string& r) { return r.starts_with("GI_Sheet_MultipleTable"); }),
              16);
    EXPECT_LT(at("[St_Common]GI_Sheet_Common"), first);
    for (const std::string& reference : listed)
        EXPECT_TRUE(cuiPrintPage::PageExists(MainText(), cuiSheetRef::Parse(reference).name)) << reference;

    // One sheet per tick, then the window is back.
    ASSERT_TRUE(model->Printer()->Running());
    for (std::size_t tick = 0; tick < listed.size(); ++tick) {
        timers.Advance(cuiPrinter::TaskPeriodMs);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(model->Printer()->Running());
    cmcImagePrinter& printer = printers.Printer();
    EXPECT_EQ(printer.DocumentsBegun(), 1);
    EXPECT_EQ(printer.DocumentsEnded(), 1);
    EXPECT_EQ(printer.PageCount(), pages);
    EXPECT_EQ(printer.Title(), model->CurrentFileName());
    EXPECT_FALSE(cuiPrintState::Printing());
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(MainPrintTest, PrintCurrentPrintsTheShownSheetAtOnce)
{
    model->ShowSheet("[St_Common]GI_Sheet_Common");
    ASSERT_NE(model->CurrentSheet(), nullptr);
    const std::string shown = model->CurrentReference();
    std::vector<dst_Preview> pages;
    ASSERT_TRUE(
        print(clLogic::CL_Menu_File_Print_Current, [&](cuiPreview& preview) { pages = preview.Pages(); }));
    ASSERT_FALSE(pages.empty());
    for (const dst_Preview& page : pages)
        EXPECT_EQ(page.reference, shown);
    EXPECT_FALSE(model->Printer()->Running());
    EXPECT_EQ(printers.Printer().PageCount(), static_cast<int>(pages.size()));
    EXPECT_EQ(printers.Printer().DocumentsEnded(), 1);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(cuiPrintState::Printing());
}

} // namespace
