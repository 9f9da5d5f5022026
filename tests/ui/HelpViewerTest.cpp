// The help viewer: the popup's place at the cursor, the help window's pages, history and
// search, and the messages for a missing file or page.
#include "base/cmcGTex.h"
#include "base/cmcScriptedResponder.h"
#include "ui/cuiHelpPopup.h"
#include "ui/cuiHelpWindow.h"
#include "ui/cuiHtmlHelp.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {
struct PlaceCase {
    const char* what;
    QPoint cursor;
    QSize size;
    QPoint expected;
};

// A work area of 1000 x 700 pixels starting at (0, 0).
const QRect area(0, 0, 1000, 700);

class HelpViewerTest : public testing::Test {
protected:
    HelpViewerTest()
    {
        EXPECT_TRUE(
            overlay.SetLines({"#GI_Sys_AppTitle", "Title", "#GI_Sys_HtmlHelp_Popup_Width", "300",
                              "#GI_Sys_HtmlHelp_Popup_Height", "200", "#GI_Sys_HtmlHelp_Popup_Title", "Help",
                              "#GI_Sys_HtmlHelp_Window_Title", "Help window",
                              "#GI_Sys_HtmlHelp_Window_Buttons", "Contents", "Back", "Forward", "Search",
                              "#GI_Sys_HtmlHelp_Error", "No help %s (100%)", "No page", "#End_Of_Ovl"}));
        write("index.html", "<html><head><title>Contents</title></head><body>Start "
                            "<a href=\"12.htm\">antenna</a></body></html>");
        write(
            "12.htm",
            "<html><head><title>Antenna page</title></head><body>The antenna and the squelch</body></html>");
        write("13.htm", "<html><head><title>Squelch page</title></head><body>Only the squelch</body></html>");
        previous_ = cmcSetMessageResponder(&boxes);
    }
    ~HelpViewerTest() override { cmcSetMessageResponder(previous_); }

    void write(const QString& name, const QByteArray& text)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    std::string file(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
    static std::string shown(QTextBrowser& browser)
    {
        return QFileInfo(browser.source().toLocalFile()).fileName().toStdString();
    }

    QTemporaryDir dir;
    cmcGTex overlay;
    cmcScriptedResponder boxes;
    cmcMessageResponder* previous_ = nullptr;
};
} // namespace

TEST(HelpPopupPlaceTest, ThePopupHangsBelowTheCursorAndStaysInTheWorkArea)
{
    const QSize size(300, 200);
    const PlaceCase cases[] = {
        {"centred on the cursor's x, top at the cursor", {500, 100}, size, {350, 100}},
        {"near the left edge: against it", {100, 100}, size, {0, 100}},
        {"near the right edge: against it", {950, 100}, size, {700, 100}},
        {"near the bottom: above the cursor", {500, 600}, size, {350, 400}},
        {"exactly fitting below", {500, 500}, size, {350, 500}},
        {"no room below nor above: against the bottom", {500, 650}, {300, 680}, {350, 20}},
    };
    for (const PlaceCase& c : cases) {
        const QRect placed = cuiHelpPopup::Place(c.cursor, c.size, area);
        EXPECT_EQ(placed.topLeft(), c.expected) << c.what;
        EXPECT_EQ(placed.size(), c.size) << c.what;
    }
    // A work area that does not start at 0 (a second monitor) is honoured the same way.
    EXPECT_EQ(cuiHelpPopup::Place({1050, 100}, size, QRect(1000, 0, 800, 600)).topLeft(), QPoint(1000, 100));
}

TEST_F(HelpViewerTest, TheHelpWindowShowsPagesWithHistoryAndSearch)
{
    cuiHtmlHelp help(overlay);
    EXPECT_EQ(help.ShowHelpTopic(file("index.html")), cuiHtmlHelp::Shown);
    ASSERT_NE(help.HelpWindow(), nullptr);
    cuiHelpWindow& window = *help.HelpWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle().toStdString(), "Help window");
    EXPECT_EQ(shown(window.Browser()), "index.html");

    // A page beside the file; back returns to the contents, forward goes on again.
    EXPECT_EQ(help.ShowHelpTopic(file("index.html") + "::/12.htm"), cuiHtmlHelp::Shown);
    EXPECT_EQ(shown(window.Browser()), "12.htm");
    ASSERT_TRUE(window.Browser().isBackwardAvailable());
    window.Browser().backward();
    EXPECT_EQ(shown(window.Browser()), "index.html");
    window.Browser().forward();
    EXPECT_EQ(shown(window.Browser()), "12.htm");

    // The search lists the pages that hold every word, by title; choosing one shows it.
    EXPECT_EQ(window.Search("squelch"), 2);
    EXPECT_EQ(window.Search("SQUELCH antenna"), 1);
    EXPECT_EQ(window.Results().item(0)->text().toStdString(), "Antenna page");
    EXPECT_EQ(window.Search("repeater"), 0);
    EXPECT_EQ(window.Search("  "), 0);
    window.Search("only");
    window.Results().setCurrentRow(0);
    EXPECT_EQ(shown(window.Browser()), "13.htm");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(HelpViewerTest, AMissingFileOrPageGivesTheHelpMessages)
{
    cuiHtmlHelp help(overlay);
    // A missing page of the help window: the first message with the path, the error icon;
    // a "%" in the path or the text is shown as it is.
    const std::string missing = file("index.html") + "::/99%d.htm";
    EXPECT_EQ(help.ShowHelpTopic(missing), cuiHtmlHelp::Failed);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "No help " + missing + " (100%)");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Title");
    EXPECT_EQ(boxes.Boxes()[0].icon, cmcMbIcon::Error);
    EXPECT_EQ(help.HelpWindow(), nullptr) << "no window opens for a missing page";

    // The popup on a page the help file lacks: the second message, exclamation icon.
    boxes.ClearBoxes();
    EXPECT_EQ(help.ShowHelpPopup(file("index.html"), 54973, {500, 100}, area), cuiHtmlHelp::FailedFileExists);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "No page");
    EXPECT_EQ(boxes.Boxes()[0].icon, cmcMbIcon::Exclamation);

    // Without the help file at all: the first message naming the file.
    boxes.ClearBoxes();
    EXPECT_EQ(help.ShowHelpPopup(file("none.html"), 12, {500, 100}, area), cuiHtmlHelp::Failed);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "No help " + file("none.html") + " (100%)");
}

TEST_F(HelpViewerTest, ThePopupShowsTheTopicsPageAtTheCursor)
{
    cuiHtmlHelp help(overlay);
    EXPECT_EQ(help.ShowHelpPopup(file("index.html"), 12, {500, 600}, area), cuiHtmlHelp::Shown);
    ASSERT_NE(help.Popup(), nullptr);
    cuiHelpPopup& popup = *help.Popup();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(shown(popup.Browser()), "12.htm");
    EXPECT_EQ(popup.frameGeometry().topLeft(), QPoint(350, 400)) << "above the cursor near the bottom";
    EXPECT_EQ(popup.size(), QSize(300, 200)) << "the overlay's size";
    EXPECT_FALSE(popup.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(boxes.Boxes().empty());
}
