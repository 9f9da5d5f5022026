// The spreadsheet lists through the File menu: Export list and Import list, each with an item
// per list, the file chosen through the file dialog; a taken import is one undo step and marks
// the document modified, a refused one shows one message with the line and changes nothing.
// The cells' headers come before Qt's: Qt defines "slots" as a macro.
#include "cells/clLogic.h"
#include "cells/datCounts.h"

#include "MainWindowTestBed.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

class ListCsvMenuTest : public MainWindowTest {
protected:
    // The item of the File menu's submenu, by their captions.
    QAction* fileItem(const QString& submenu, const QString& item)
    {
        for (QAction* top : form->menuBar()->actions()) {
            if (top->menu() == nullptr || top->text() != "&File")
                continue;
            for (QAction* sub : top->menu()->actions()) {
                if (sub->menu() == nullptr || sub->text() != submenu)
                    continue;
                for (QAction* action : sub->menu()->actions())
                    if (action->text() == item)
                        return action;
            }
        }
        return nullptr;
    }
    std::vector<std::uint8_t> bytes()
    {
        const cmcEeprom& image = model->Document().Working();
        return {image.Bytes(), image.Bytes() + image.GetSize()};
    }
    static std::string readAll(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const std::string& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
    }
    int individualIds() { return datIndividualIdCount(model->Document().Working()); }
};

TEST_F(ListCsvMenuTest, ExportAndImportAListThroughTheFileMenu)
{
    QAction* exportIds = fileItem("&Export list", "&Individual IDs...");
    QAction* importIds = fileItem("&Import list", "&Individual IDs...");
    ASSERT_NE(exportIds, nullptr);
    ASSERT_NE(importIds, nullptr);

    files.Queue(path("ids.csv"));
    exportIds->trigger();
    settle();
    ASSERT_EQ(files.Requests().size(), 1u);
    EXPECT_TRUE(files.Requests().back().save);
    EXPECT_EQ(files.Requests().back().defaultExt, "csv");
    EXPECT_EQ(readAll(path("ids.csv")), "\xEF\xBB\xBFNo.,Unit ID,Hex,Name\r\n1,1,0001,\r\n");

    // A file with a bad third line: one message naming it, nothing changed.
    const std::vector<std::uint8_t> before = bytes();
    write(path("bad.csv"), "No.,Unit ID,Hex,Name\n1,10,000A,ONE\n2,x,000B,TWO\n");
    files.Queue(path("bad.csv"));
    importIds->trigger();
    settle();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(lastBox().text.find("Line 3 of 'bad.csv'"), std::string::npos) << lastBox().text;
    EXPECT_EQ(lastBox().icon, cmcMbIcon::Error);
    EXPECT_TRUE(bytes() == before);
    EXPECT_FALSE(model->IsModified());

    write(path("good.csv"), "No.,Unit ID,Hex,Name\n1,10,000A,ONE\n2,11,000B,TWO\n3,12,000C,THREE\n");
    files.Queue(path("good.csv"));
    importIds->trigger();
    settle();
    EXPECT_EQ(boxes.Boxes().size(), 1u) << lastBox().text;
    EXPECT_EQ(individualIds(), 3);
    EXPECT_TRUE(model->IsModified());

    // One undo takes the whole import back.
    model->RunCommand(clIndex(clLogic::CL_PMenu_Undo), 0, {});
    settle();
    EXPECT_EQ(individualIds(), 1);
    EXPECT_TRUE(bytes() == before);
}

} // namespace
