// The language window on a language list of two languages: its size, the language cell, and
// what OK, Cancel, Escape and the close box do to the setting and to the texts.
#include "WindowTestBed.h"

#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"
#include "cells/clLogic.h"
#include "cells/cmcFCache.h"
#include "ui/cuiFlector.h"
#include "ui/cuiGrid.h"
#include "ui/cuiLanguage.h"
#include "ui/cuiSheet.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The sheet name passed to cuiLanguage::Open by the fixture and by the test that opens the window
// itself.
constexpr const char* sheetName = "GI_Sheet_LanguageSel";

// The shipped overlay with a language list of two entries and their selection list.
class LanguageWindowTest : public testing::Test {
protected:
    // The fixture's own main texts are a selection list of two language cells, English and
    // Deutsch, followed by the shipped overlay lines. Its language list pairs each name with an
    // overlay file. Both become the active text tables, so the language cell reads these two
    // entries.
    LanguageWindowTest()
    {
        std::vector<std::string> lines{
            "#GI_Sheet_Sel_Language_Cells",
            "{(%Flex_Language_ChNo[0])}English",
            "{(%Flex_Language_ChNo[1])}Deutsch",
        };
        for (std::string& line : UiTestBed::OverlayLines())
            lines.push_back(std::move(line));
        (void)main.SetLines(std::move(lines));
        (void)languages.SetLines(
            {"#GI_Sys_Language", "English\tRB8826E.OVL", "Deutsch\tRB8826G.OVL", "#End_Of_Ovl"});
        // The destructor puts the bed's own tables back, so later tests do not see these.
        cmcSetTextTables(&main, &languages, &bed.ui.help);
        // The selection labels are cleared at the start and again at the end, so no labels from an
        // earlier test carry in or out.
        SelectionLabels().Clear();
    }
    ~LanguageWindowTest() override
    {
        SelectionLabels().Clear();
        cmcSetTextTables(&bed.ui.main, &bed.ui.languages, &bed.ui.help);
    }

    cuiLanguage& Open()
    {
        // The last argument is the reload callback. Counting its calls shows when, and how often,
        // closing the window asks for the texts to be reloaded.
        window = cuiLanguage::Open(&bed.Owner(), "Torvane", bed.host, main, sheetName, nullptr,
                                   [this] { ++reloads; });
        bed.Settle();
        return *window;
    }
    // The text the language cell shows.
    std::string Shown()
    {
        int col = 0;
        int row = 0;
        // When the language cell is not found exactly once, a marker string is returned so the
        // comparison fails with a readable message.
        if (!WindowTestBed::FindCell(window->Sheet(), clIndex(clLogic::CL_Langage_Select), col, row))
            return "<no single language cell>";
        return bed.ShownText(window->Sheet(), col, row);
    }

    WindowTestBed bed;
    cmcGTex main;
    cmcGTex languages;
    QPointer<cuiLanguage> window;
    // Counts the reload callback's calls; each case of the OK test resets it.
    int reloads = 0;
};

} // namespace

TEST_F(LanguageWindowTest, TheSheetFitsThePanelAndTheButtonsStandBottomRight)
{
    cuiLanguage& language = Open();
    cuiSheet& sheet = language.Sheet();
    cuiGrid& grid = sheet.Grid();
    EXPECT_EQ(language.PanelClientRect().size(), QSize(sheet.PreferredWidth(), sheet.PreferredHeight()));
    EXPECT_FALSE(grid.ScrollBarsShown());
    EXPECT_EQ(grid.viewport()->size(), QSize(grid.TotalWidth(), grid.TotalHeight()));

    const QRect cancel = language.CancelButton().geometry();
    const QRect ok = language.OkButton().geometry();
    EXPECT_EQ(cancel.right(), language.width() - 1 - 5);
    EXPECT_EQ(cancel.bottom(), language.height() - 1 - 5);
    EXPECT_EQ(ok.top(), cancel.top());
    // OK sits on Cancel's row with a 10-pixel gap. For example, Cancel at x = 300 and a 75-wide OK
    // put OK's left edge at 215.
    EXPECT_EQ(ok.left(), cancel.left() - ok.width() - 10);
    // Both captions come from the same key: entry 0 for OK and entry 1 for Cancel.
    EXPECT_EQ(language.OkButton().text().toStdString(), main.GetEntry("GI_AppInd_Button_OkCancel", 0));
    EXPECT_EQ(language.CancelButton().text().toStdString(), main.GetEntry("GI_AppInd_Button_OkCancel", 1));
    EXPECT_TRUE(language.OkButton().isDefault());
    EXPECT_FALSE(language.CancelButton().isDefault());

    // The language cell has the keys and shows the language's name.
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_EQ(sheet.CellAt(sheet.CurrentCol(), sheet.CurrentRow()).cell.logic,
              clIndex(clLogic::CL_Langage_Select));
    EXPECT_EQ(Shown(), "English");
    // No reopening happens here: the cell reads the host's setting when shown, so setting it to 1
    // shows the second name.
    bed.host.language = 1;
    EXPECT_EQ(Shown(), "Deutsch");
}

TEST_F(LanguageWindowTest, OkSwitchesOnlyAfterAChangeCancelAndEscapePutTheSettingBack)
{
    struct Case {
        const char* name;
        int start;
        int steps; // space presses on the language cell (the list wraps)
        std::function<void(cuiLanguage&)> close;
        int language;
        int reloads;
    };
    const auto ok = [](cuiLanguage& w) { w.OkButton().click(); };
    const auto cancel = [](cuiLanguage& w) { w.CancelButton().click(); };
    const auto escapeOnSheet = [](cuiLanguage& w) { QTest::keyClick(&w.Sheet().Grid(), Qt::Key_Escape); };
    const auto escapeOnButton = [](cuiLanguage& w) { QTest::keyClick(&w.OkButton(), Qt::Key_Escape); };
    const auto enterOnButton = [](cuiLanguage& w) {
        w.OkButton().setFocus();
        QTest::keyClick(&w.OkButton(), Qt::Key_Return);
    };
    const auto closeBox = [](cuiLanguage& w) { w.close(); };
    const std::vector<Case> cases{
        {"OK after a change", 0, 1, ok, 1, 1},
        {"Enter on OK after a change", 0, 1, enterOnButton, 1, 1},
        {"OK without a change", 0, 0, ok, 0, 0},
        {"OK after stepping round to the start", 0, 2, ok, 0, 0},
        {"OK from the second language", 1, 1, ok, 0, 1},
        {"Cancel after a change", 0, 1, cancel, 0, 0},
        {"Cancel from the second language", 1, 1, cancel, 1, 0},
        {"Escape on the sheet", 0, 1, escapeOnSheet, 0, 0},
        {"Escape on a button", 0, 1, escapeOnButton, 0, 0},
        {"close box keeps the choice", 0, 1, closeBox, 1, 0},
    };
    for (const Case& c : cases) {
        bed.host.language = c.start;
        reloads = 0;
        cuiLanguage& language = Open();
        EXPECT_EQ(language.SavedLanguage(), c.start) << c.name;
        EXPECT_FALSE(bed.Owner().isEnabled()) << c.name;
        for (int i = 0; i < c.steps; ++i)
            QTest::keyClick(&language.Sheet().Grid(), Qt::Key_Space);
        // Each Space press changes the host's setting at once and wraps over the two languages.
        // For example, start 0 with two steps lands on 0 again.
        EXPECT_EQ(bed.host.language, (c.start + c.steps) % 2) << c.name << ": chosen at once";
        EXPECT_EQ(reloads, 0) << c.name << ": nothing reloads before the window closes";
        c.close(language);
        bed.Settle();
        // The outcome depends on how the window closes. OK reloads only when the setting differs
        // from SavedLanguage, so stepping round to the start gives no reload. Cancel and Escape
        // restore the saved setting. The close box keeps the new setting but does not reload.
        EXPECT_EQ(bed.host.language, c.language) << c.name;
        EXPECT_EQ(reloads, c.reloads) << c.name;
        EXPECT_FALSE(window) << c.name << ": the window frees itself";
        EXPECT_TRUE(bed.Owner().isEnabled()) << c.name;
        EXPECT_EQ(QApplication::activeWindow(), &bed.Owner()) << c.name;
    }
}

TEST_F(LanguageWindowTest, EnterOnTheSheetOpensTheListAndItsChoiceIsTaken)
{
    cuiLanguage& language = Open();
    QTest::keyClick(&language.Sheet().Grid(), Qt::Key_Return);
    // LastPopup is the list that Enter opened. dynamic_cast yields null if it is something else,
    // and the ASSERT then reports it.
    auto* list = dynamic_cast<cuiFlector*>(bed.host.LastPopup());
    ASSERT_NE(list, nullptr) << "Enter on the language cell opens the list, not OK";
    EXPECT_TRUE(window);
    // Down moves to the second entry and Return takes it, which sets the host's language to 1.
    QTest::keyClick(&list->Sheet().Grid(), Qt::Key_Down);
    QTest::keyClick(&list->Sheet().Grid(), Qt::Key_Return);
    bed.Settle();
    EXPECT_EQ(bed.host.language, 1);
    ASSERT_TRUE(window);
    EXPECT_EQ(Shown(), "Deutsch");
    window->OkButton().click();
    bed.Settle();
    EXPECT_EQ(reloads, 1);
}

TEST_F(LanguageWindowTest, WithoutALanguageChangeOkOnlyCloses)
{
    // An empty callback is passed. OK after a change still closes the window and keeps the new
    // setting, with no callback to call.
    window = cuiLanguage::Open(&bed.Owner(), "Torvane", bed.host, main, sheetName, nullptr, {});
    bed.Settle();
    QTest::keyClick(&window->Sheet().Grid(), Qt::Key_Space);
    window->OkButton().click();
    bed.Settle();
    EXPECT_FALSE(window);
    EXPECT_EQ(bed.host.language, 1);
    EXPECT_TRUE(bed.Owner().isEnabled());
}
