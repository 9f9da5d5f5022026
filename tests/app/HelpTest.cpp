// The shipped help: every page the help overlay's maps name exists (under its topic number
// too, which the cell popup opens), no link of the help pages is broken, every cell of the
// tree's pages and every programmable function has a page, and the main window opens the
// help window for Contents and the cell's page at the cursor for F1 and the popup menu's
// Help.
// The cells' headers come before Qt's: Qt defines "slots" as a macro.
#include "cells/clHelpPage.h"
#include "cells/clLogic.h"
#include "cells/clPopupMenu.h"
#include "cells/cmcCodecs.h"
#include "cells/cmcFCache.h"

#include "MainWindowTestBed.h"

#include "app/iuiMainCellHost.h"
#include "base/cmcGTex.h"
#include "base/cmcHelpGTex.h"
#include "base/cmcTextTables.h"
#include "ui/cuiGrid.h"
#include "ui/cuiHelpPopup.h"
#include "ui/cuiHelpWindow.h"
#include "ui/cuiHtmlHelp.h"
#include "ui/cuiMenu.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

#include <optional>

namespace {
// The help pages are read from the source tree's data folder, named by the build's source-folder
// macro.
const std::string sourceData = std::string(TORVANE_SOURCE_DIR) + "data/";
const QString helpFolder = QString::fromStdString(sourceData + "help/");

// Keys of the help overlay; each entry is a tab-separated item and page, and a list ends with "#".
// A key may be absent, but at least one must exist.
const char* const maps[] = {
    "GI_AppItem_KeyName_to_HtmlHelpName",
    "GI_AppItem_DialName_to_HtmlHelpName",
    "GI_AppItem_StatusActionName_to_HtmlHelpName",
    "GI_AppItem_CallAlertActionName_to_HtmlHelpName",
    "GI_AppItem_DtmfActionName_to_HtmlHelpName",
    "GI_AppItem_ExtPortInputFuncName_to_HtmlHelpName",
    "GI_AppItem_ExtPortOutputFuncName_to_HtmlHelpName",
    "GI_AppItem_ExtPortDaFuncName_to_HtmlHelpName",
    "GI_AppItem_CellName_to_HtmlHelpName",
};

// Page names are relative to the help folder; false both for a missing page and for a folder.
bool helpPageExists(const std::string& page)
{
    return QFileInfo(helpFolder + QString::fromStdString(page)).isFile();
}

// File name of the page a browser shows, without its folder.
std::string shown(QTextBrowser& browser)
{
    return QFileInfo(browser.source().toLocalFile()).fileName().toStdString();
}
} // namespace

TEST(HelpFilesTest, EveryEntryOfEveryMapResolvesToAPage)
{
    cmcHelpGTex help;
    // The overlay must load and its top page must exist.
    ASSERT_TRUE(help.SetFile(sourceData + "RB8826H.OVL"));
    ASSERT_TRUE(helpPageExists(help.GetText("GI_Help_Top")));
    int mapsFound = 0;
    for (const char* map : maps) {
        if (!help.HasKey(map))
            continue;
        ++mapsFound;
        int n = 0;
        for (;; ++n) {
            const std::string entry = help.GetEntry(map, n);
            // An empty entry, or one starting with '#' other than "#", means the list ran past its
            // end without its closing "#", so the test fails instead of looping on.
            ASSERT_FALSE(entry.empty() || (entry[0] == '#' && entry != "#"))
                << map << " lacks its closing \"#\"";
            if (entry == "#")
                break;
            const std::size_t tab = entry.find('\t');
            ASSERT_NE(tab, std::string::npos) << map << ": " << entry;
            const std::string item = entry.substr(0, tab);
            std::string page = entry.substr(tab + 1);
            // A page without ".htm" gets it appended: "Foo" is checked as "Foo.htm".
            if (page.find(".htm") == std::string::npos)
                page += ".htm";
            // Only the cell map's items must be logic names.
            if (std::string(map) == "GI_AppItem_CellName_to_HtmlHelpName") {
                EXPECT_GE(clLogicIndex(item), 0) << item << " is no logic";
            }
            EXPECT_TRUE(helpPageExists(page)) << entry;
            // The cell popup opens the page of the name's number.
            EXPECT_TRUE(helpPageExists(std::to_string(clHelpTopicNumber(page)) + ".htm")) << entry;
        }
        // n counts the entries before "#"; a list with no entries fails.
        EXPECT_GT(n, 0) << map << " is empty";
    }
    EXPECT_GE(mapsFound, 1);
}

TEST(HelpFilesTest, NoLinkOfTheHelpPagesIsBroken)
{
    const QDir folder(helpFolder);
    // Both .htm and .html pages are read.
    const QStringList pages = folder.entryList({"*.htm", "*.html"}, QDir::Files);
    ASSERT_GT(pages.size(), 5);
    // Captures the quoted value of every href or src, in any letter case.
    const QRegularExpression link(R"re((?:href|src)\s*=\s*"([^"]*)")re",
                                  QRegularExpression::CaseInsensitiveOption);
    int links = 0;
    for (const QString& name : pages) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString text = QString::fromUtf8(bytes);
        // Invalid UTF-8 does not survive decoding and re-encoding, so the bytes would differ.
        EXPECT_EQ(text.toUtf8(), bytes) << name.toStdString() << " is not UTF-8";
        EXPECT_FALSE(text.contains("<script", Qt::CaseInsensitive)) << name.toStdString();
        EXPECT_TRUE(text.contains("<title>")) << name.toStdString() << " has no title";
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            // Web, mail and in-page links are skipped; the rest are counted and checked as files.
            if (target.startsWith("http:") || target.startsWith("https:") || target.startsWith("mailto:") ||
                target.startsWith('#'))
                continue;
            ++links;
            // The fragment is cut off: "page.htm#top" is checked as "page.htm".
            const QString linked = target.section('#', 0, 0);
            EXPECT_TRUE(QFileInfo(folder.filePath(linked)).isFile())
                << name.toStdString() << " links to the missing " << target.toStdString();
        }
    }
    // More local links than pages.
    EXPECT_GT(links, pages.size()) << "the pages link to each other";
}

class MainHelpTest : public MainWindowTest {
protected:
    // Shows a page of the tree.
    cuiSheet& showPage(const char* reference)
    {
        // Settling lets the sheet be built before it is returned.
        model->ShowSheet(reference);
        settle();
        cuiSheet* sheet = model->CurrentSheet();
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
    // Shows a page of the tree with the cell of logic current.
    cuiSheet& showCell(const char* reference, int category, clLogic logic)
    {
        cuiSheet& sheet = showPage(reference);
        EXPECT_TRUE(sheet.JumpToCell(category, clIndex(logic), 0));
        return sheet;
    }
    cuiHtmlHelp& help() { return model->Host().HtmlHelp(); }
};

TEST_F(MainHelpTest, F1AndThePopupMenusHelpOpenTheCellsPageAtTheCursor)
{
    const QPoint cursor(400, 200);
    // The positions checked below depend on the cursor, so the platform must really move it.
    QCursor::setPos(cursor);
    ASSERT_EQ(QCursor::pos(), cursor) << "the platform moves the cursor";

    cuiSheet& sheet = showCell("[St_Common]GI_Sheet_Common", nullCategory, clLogic::CL_Comm_Tot_Timer);
    // F1 on the grid opens the cell popup, not the help window, with the timer cell's page.
    QTest::keyClick(&sheet.Grid(), Qt::Key_F1);
    ASSERT_NE(help().Popup(), nullptr);
    cuiHelpPopup& popup = *help().Popup();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(shown(popup.Browser()), "1100.htm");
    const int width = std::stoi(MainText().GetText("GI_Sys_HtmlHelp_Popup_Width"));
    // The popup is centred horizontally on the cursor with its top at the cursor: with cursor
    // (400, 200) and width W, the top-left is (400 - W/2, 200).
    EXPECT_EQ(popup.frameGeometry().topLeft(), QPoint(cursor.x() - width / 2, cursor.y()));
    popup.close();

    // The popup menu's Help item on a channel cell opens that page, at the cursor again.
    QCursor::setPos(QPoint(300, 150));
    cuiSheet& bank = showCell("[St_ChBank]GI_Sheet_Mch_Conv_Lmr_VADOR_Rep,Bank 0",
                              static_cast<int>(ctCategory::CT_Mch), clLogic::CL_Mch_FreqR);
    // The popup menu's Help reuses the same popup, now at the new cursor, with no box and no help
    // window.
    bank.DoCellAction(bank.CurrentCol(), bank.CurrentRow(), 0, clIndex(clLogic::CL_PMenu_Help));
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(shown(popup.Browser()), "1010.htm");
    EXPECT_EQ(popup.frameGeometry().topLeft(), QPoint(300 - width / 2, 150));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(help().HelpWindow(), nullptr) << "the cell help does not open the help window";
}

TEST_F(MainHelpTest, AFunctionCellOpensThePageOfItsFunctionAndAnUnknownFunctionNothing)
{
    const QPoint cursor(420, 220);
    QCursor::setPos(cursor);
    cmcEeprom& image = model->Document().Working();
    // The byte the function cell shows; 'A' is the function the comment beside it names, whose
    // page is 1700.htm.
    const int pio1 = cmcKeyNormalPlace + 12;
    image.SetByte(pio1, 'A'); // Monitor
    cuiSheet& sheet = showCell("[St_Common]GI_Sheet_ExtPort", nullCategory, clLogic::CL_KDisp_Key_Conv_Pio1);
    QTest::keyClick(&sheet.Grid(), Qt::Key_F1);
    ASSERT_NE(help().Popup(), nullptr);
    EXPECT_TRUE(help().Popup()->isVisible());
    EXPECT_EQ(shown(help().Popup()->Browser()), "1700.htm");
    help().Popup()->close();

    // A code that no function of the list stands for has no page: nothing opens.
    image.SetByte(pio1, 0x7F);
    QTest::keyClick(&sheet.Grid(), Qt::Key_F1);
    EXPECT_FALSE(help().Popup()->isVisible());
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Every cell of every page the tree opens finds a help page that exists: by its logic name,
// or, for a cell holding a programmable function, by the function it holds.
TEST_F(MainHelpTest, EveryCellOfEveryPageOfTheTreeHasAPage)
{
    // The main tree and the bank branch supply the sheets; the model suffixes come from the
    // %CL_Model_ names in the main menu.
    const QString tree = QString::fromStdString(MainText().GetMultiLineText("GI_Tree_Main_Body") + "\n" +
                                                MainText().GetMultiLineText("GI_Tree_Branch_Mch_Bank"));
    const QString menu = QString::fromStdString(MainText().GetMultiLineText("GI_Menu_Main_Body"));
    QStringList models;
    for (auto it = QRegularExpression(R"(%CL_Model_(\w+))").globalMatch(menu); it.hasNext();)
        models << it.next().captured(1);
    ASSERT_FALSE(models.isEmpty());

    QStringList sheets;
    // Sheet names follow CallSheet:, after an optional bracketed part. A name holding "%s" is
    // expanded once per model (with models A and B, "X_%s" gives X_A and X_B); other names are
    // taken once.
    for (auto it = QRegularExpression(R"(CallSheet:(?:\[[^\]]*\])?([\w%]+))").globalMatch(tree);
         it.hasNext();) {
        const QString sheet = it.next().captured(1);
        if (!sheet.contains("%s"))
            sheets << sheet;
        for (const QString& m : models)
            if (sheet.contains("%s"))
                sheets << QString(sheet).replace("%s", m);
    }
    EXPECT_GE(sheets.size(), 20);
    const cmcEeprom& image = model->Document().Working();
    // A cell's logic name, with an optional CT_ category before it.
    const QRegularExpression cellLogic(R"(%(?:CT_\w+\.)?(CL_\w+))");
    for (const QString& sheet : sheets) {
        const QString cells =
            QString::fromStdString(MainText().GetMultiLineText(sheet.toStdString() + "_Cells"));
        int checked = 0;
        for (auto it = cellLogic.globalMatch(cells); it.hasNext();) {
            const std::string name = it.next().captured(1).toStdString();
            if (name.starts_with("CL_Misc_")) // record numbers and the helpers of popups
                continue;
            ++checked;
            // The help item comes from the working image, so a function cell resolves by the
            // function it holds.
            const std::optional<std::string> page =
                clFindHelpPage(clHelpItemOf(clLogicIndex(name), 0, image));
            ASSERT_TRUE(page.has_value()) << sheet.toStdString() << ": " << name << " has no page";
            EXPECT_TRUE(helpPageExists(*page)) << sheet.toStdString() << ": " << name << " -> " << *page;
        }
        // Every sheet must have at least one checked cell.
        EXPECT_GT(checked, 0) << sheet.toStdString();
    }
}

// Every function a key, a dial or an action can be given resolves through its map to a page
// that names it.
TEST_F(MainHelpTest, EveryProgrammableFunctionHasAPageThatDescribesIt)
{
    // Names are HTML-escaped to match the pages' table text.
    const auto escaped = [](const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); };
    for (const clFunctionKind& kind : clFunctionKinds()) {
        // Each function kind's list must hold at least three values, and each value's name must
        // resolve through the kind's map.
        const cmcFCacheRecord& list = SelectionLabels().Build(kind.list, kind.itemLogic);
        EXPECT_GE(list.byValue.size(), 3u) << kind.list;
        for (const cmcFCacheItem& item : list.byValue) {
            const std::string name = clFunctionItemName(kind, item.value);
            const std::optional<std::string> page = clFindHelpPage({kind.map, name});
            ASSERT_TRUE(page.has_value()) << kind.map << ": " << name;
            QFile file(helpFolder + QString::fromStdString(*page));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << *page;
            // The page must hold a table cell containing exactly the escaped name.
            EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("<td>" + escaped(name) + "</td>"))
                << *page << " does not describe " << name;
        }
    }
}

TEST_F(MainHelpTest, ContentsOpensTheHelpWindowOnTheIndex)
{
    ASSERT_NE(model->Menu(), nullptr);
    QAction* contents = model->Menu()->FindItemByLogic(clIndex(clLogic::CL_Help_Contents));
    ASSERT_NE(contents, nullptr);
    // Contents is reached through the menu's action as a user would trigger it.
    contents->trigger();
    settle(50);
    ASSERT_NE(help().HelpWindow(), nullptr);
    cuiHelpWindow& window = *help().HelpWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(shown(window.Browser()), "index.html");
    // The help window opens on index.html, and the file it shows is the model's help file.
    EXPECT_EQ(window.Browser().source().toLocalFile().toStdString(), model->HelpFile());
    EXPECT_TRUE(boxes.Boxes().empty());
}
