// The character editor driven by the mouse: the pen, rectangle and slider strokes, the
// margins, clearing, and the dots going back into the image through the user-character cell.
#include "UiTestBed.h"

#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"
#include "cells/clLogic.h"
#include "cells/ctCategory.h"
#include "cells/datCh.h"
#include "cells/datRecordKind.h"
#include "cells/indActiveCell.h"
#include "ui/cuiCEdit.h"
#include "ui/cuiGrid.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int userCharacter = 5;

class CharacterEditorTest : public testing::Test {
protected:
    CharacterEditorTest()
    {
        sheet = &bed.Open("GI_Sheet_KeyDisp");
        cell.category = static_cast<int>(ctCategory::CT_CEdit);
        cell.logic = clIndex(clLogic::CL_CEdit);
        cell.arg = userCharacter;
    }
    ~CharacterEditorTest() override
    {
        if (cuiCEdit* open = bed.host.LastCharacterEditor())
            open->Cancel();
        bed.Settle();
    }

    // The capsule the user-character cell hands over, owned by the sheet's grid.
    cmcCellCapsule Opener()
    {
        cmcCellCapsule capsule;
        capsule.owner = &sheet->Grid();
        capsule.eventSource = &sheet->Grid();
        capsule.cell = &cell;
        capsule.rect = {40, 40, 60, 20};
        return capsule;
    }
    cuiCEdit& Open(int width, int height, const std::string& dots = {})
    {
        bed.host.OpenCharacterEditor(Opener(), dots, width, height);
        cuiCEdit* editor = bed.host.LastCharacterEditor();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }

    void Press(cuiCEdit& e, Qt::MouseButton button, int column, int row)
    {
        QTest::mousePress(&e.GridBox(), button, {}, e.DotCentre(column, row));
    }
    void MoveTo(cuiCEdit& e, int column, int row)
    {
        QTest::mouseMove(&e.GridBox(), e.DotCentre(column, row));
    }
    void Release(cuiCEdit& e, Qt::MouseButton button, int column, int row)
    {
        QTest::mouseRelease(&e.GridBox(), button, {}, e.DotCentre(column, row));
    }
    void Drag(cuiCEdit& e, Qt::MouseButton button, const std::vector<QPoint>& dots)
    {
        Press(e, button, dots.front().x(), dots.front().y());
        for (std::size_t i = 1; i < dots.size(); ++i)
            MoveTo(e, dots[i].x(), dots[i].y());
        Release(e, button, dots.back().x(), dots.back().y());
    }
    void ChooseTool(cuiCEdit& e, int image)
    {
        QToolButton* button = e.ToolButton(image);
        ASSERT_NE(button, nullptr) << image;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A width x height picture with the dots of set on.
    static std::string Picture(int width, int height, const std::vector<QPoint>& set, char rest = '0')
    {
        std::string dots(static_cast<std::size_t>(width * height), rest);
        for (const QPoint& p : set)
            dots[static_cast<std::size_t>(p.x() + p.y() * width)] = rest == '0' ? '1' : '0';
        return dots;
    }
    std::string StoredDots()
    {
        datCh record(bed.Image());
        record.decode(datKindUserChar, userCharacter);
        return record.Text(datField::UcDots);
    }

    UiTestBed bed;
    cuiSheet* sheet = nullptr;
    cmcCellObj cell;
};

TEST_F(CharacterEditorTest, PenSetsWithTheLeftButtonAndClearsWithTheRight)
{
    cuiCEdit& e = Open(8, 8);
    Drag(e, Qt::LeftButton, {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}});
    EXPECT_EQ(e.Planes().Text(), Picture(8, 8, {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}));

    Drag(e, Qt::RightButton, {{2, 1}, {3, 1}, {3, 2}});
    EXPECT_EQ(e.Planes().Text(), Picture(8, 8, {{1, 1}, {3, 3}}));

    // A press outside the matrix starts no stroke: moving in with the button down draws nothing.
    QTest::mousePress(&e.GridBox(), Qt::LeftButton, {}, QPoint(e.GridBox().width() - 1, 1));
    MoveTo(e, 5, 5);
    QTest::mouseRelease(&e.GridBox(), Qt::LeftButton, {}, e.DotCentre(5, 5));
    EXPECT_EQ(e.Planes().Text(), Picture(8, 8, {{1, 1}, {3, 3}}));
}

TEST_F(CharacterEditorTest, RectangleDrawsWithTheLeftButtonAndErasesWithTheRight)
{
    cuiCEdit& e = Open(8, 8, std::string(64, '1'));
    ChooseTool(e, 11);
    ASSERT_TRUE(e.ToolButton(11)->isChecked());
    EXPECT_FALSE(e.ToolButton(10)->isChecked());

    // Corner to opposite corner, the rectangle shown while the button is down.
    Press(e, Qt::RightButton, 1, 1);
    MoveTo(e, 3, 4);
    std::vector<QPoint> cleared;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            cleared.push_back({c, r});
    EXPECT_EQ(e.Planes().Text(), Picture(8, 8, cleared, '1'));
    Release(e, Qt::RightButton, 3, 4);
    EXPECT_EQ(e.Planes().Text(), Picture(8, 8, cleared, '1'));

    // Released outside the matrix: the corner is clamped to the edge.
    Press(e, Qt::RightButton, 6, 6);
    const QPoint outside(e.GridBox().width() + 40, e.GridBox().height() + 40);
    QTest::mouseMove(&e.GridBox(), outside);
    QTest::mouseRelease(&e.GridBox(), Qt::RightButton, {}, outside);
    for (int r = 6; r <= 7; ++r)
        for (int c = 6; c <= 7; ++c)
            cleared.push_back({c, r});
    EXPECT_EQ(e.Planes().Text(), Picture(8, 8, cleared, '1'));

    // The left button draws the rectangle back.
    Drag(e, Qt::LeftButton, {{0, 0}, {7, 7}});
    EXPECT_EQ(e.Planes().Text(), std::string(64, '1'));
}

TEST_F(CharacterEditorTest, SliderMovesThePictureAndWrapsAtTheEdges)
{
    cuiCEdit& e = Open(8, 8, Picture(8, 8, {{7, 0}, {0, 3}, {4, 7}}));
    ChooseTool(e, 12);
    // One dot to the right: the last column comes back at the left.
    Drag(e, Qt::LeftButton, {{2, 2}, {3, 2}});
    EXPECT_EQ(e.Planes().Text(), Picture(8, 8, {{0, 0}, {1, 3}, {5, 7}}));
    // One dot up: the top row comes back at the bottom.
    Drag(e, Qt::LeftButton, {{5, 5}, {5, 4}});
    EXPECT_EQ(e.Planes().Text(), Picture(8, 8, {{0, 7}, {1, 2}, {5, 6}}));
    // Dragged out past the left edge the picture keeps wrapping.
    Press(e, Qt::LeftButton, 0, 0);
    const int step = e.DotSize() + 1;
    QTest::mouseMove(&e.GridBox(), e.DotCentre(0, 0) - QPoint(2 * step, 0));
    QTest::mouseRelease(&e.GridBox(), Qt::LeftButton, {}, e.DotCentre(0, 0) - QPoint(2 * step, 0));
    EXPECT_EQ(e.Planes().Text(), Picture(8, 8, {{6, 7}, {7, 2}, {3, 6}}));
}

TEST_F(CharacterEditorTest, MarginDotsAreGreyWhenClearAndBlackWhenSet)
{
    struct Case {
        int fontSize;
        QPoint dot;
        bool margin;
    };
    // Size 2: right 1, top 2, bottom 1; size 1: bottom 3.
    const std::vector<Case> cases{
        {2, {7, 4}, true},  {2, {3, 0}, true},  {2, {3, 1}, true}, {2, {3, 7}, true},  {2, {0, 4}, false},
        {2, {3, 2}, false}, {2, {6, 6}, false}, {1, {3, 5}, true}, {1, {3, 4}, false}, {1, {7, 2}, true},
    };
    const QColor grey(0x80, 0x80, 0x80);
    for (const Case& c : cases) {
        bed.document.SetLcdFontSize(c.fontSize);
        cuiCEdit& e = Open(8, 8, Picture(8, 8, {{5, 5}}));
        QImage shown = e.GridBox().grab().toImage();
        EXPECT_EQ(shown.pixelColor(e.DotCentre(c.dot.x(), c.dot.y())), c.margin ? grey : QColor(Qt::white))
            << c.fontSize << " " << c.dot.x() << "," << c.dot.y();
        QTest::mouseClick(&e.GridBox(), Qt::LeftButton, {}, e.DotCentre(c.dot.x(), c.dot.y()));
        shown = e.GridBox().grab().toImage();
        EXPECT_EQ(shown.pixelColor(e.DotCentre(c.dot.x(), c.dot.y())), QColor(Qt::black));
        // The preview shows the dot set too, at 4 pixels a dot, whatever the margins.
        const QImage preview = e.PreviewBox().grab().toImage();
        const int left = (e.PreviewBox().width() - 4 * 8) / 2;
        const int top = (e.PreviewBox().height() - 4 * 8) / 2;
        EXPECT_EQ(preview.pixelColor(left + 4 * c.dot.x() + 1, top + 4 * c.dot.y() + 1), QColor(Qt::black));
        EXPECT_EQ(preview.pixelColor(left + 4 * 4 + 1, top + 4 * 4 + 1), QColor(Qt::white));
        e.Cancel();
        bed.Settle();
    }
}

TEST_F(CharacterEditorTest, ClearAsksAndCancelKeepsTheDrawing)
{
    const std::string picture = Picture(8, 8, {{1, 1}, {6, 6}});
    cuiCEdit& e = Open(8, 8, picture);
    // Every tool button shows whole inside its bar, the bar wrapping in the narrow panel.
    for (const int image : {10, 11, 12, 0}) {
        QToolButton* button = e.ToolButton(image);
        ASSERT_NE(button, nullptr);
        const QRect inBar = button->geometry();
        EXPECT_TRUE(button->parentWidget()->rect().contains(inBar)) << image;
    }
    bed.boxes.Queue(cmcMbResult::Cancel);
    ChooseTool(e, 0);
    ASSERT_EQ(bed.boxes.Boxes().size(), 1u);
    const cmcMessage& box = bed.boxes.Boxes().front();
    EXPECT_EQ(box.text, MainText().GetMultiLineText("GI_AppMess_Confirm_CEdit_Clear"));
    EXPECT_EQ(box.caption, MainText().GetText("GI_Sys_AppTitle"));
    EXPECT_EQ(box.buttons, cmcMbButtons::OkCancel);
    EXPECT_EQ(box.icon, cmcMbIcon::Exclamation);
    EXPECT_EQ(e.Planes().Text(), picture);
    // Clearing is no tool: the pen stays chosen.
    EXPECT_TRUE(e.ToolButton(10)->isChecked());

    bed.boxes.Queue(cmcMbResult::Ok);
    ChooseTool(e, 0);
    EXPECT_EQ(e.Planes().Text(), std::string(64, '0'));
    Drag(e, Qt::LeftButton, {{2, 2}});
    EXPECT_EQ(e.Planes().Text(), Picture(8, 8, {{2, 2}}));
}

TEST_F(CharacterEditorTest, OkSendsTheDotsRowByRowThroughTheOpeningCell)
{
    datCh record(bed.Image());
    record.decode(datKindUserChar, userCharacter);
    record.SetText(datField::UcDots, std::string(24, '\xFF'));
    record.encode(datKindUserChar, userCharacter);

    cuiCEdit& e = Open(8, 8);
    EXPECT_FALSE(bed.Window().isEnabled());
    Drag(e, Qt::LeftButton, {{0, 0}});
    EXPECT_EQ(e.Planes().Text(), std::string(1, '1').append(63, '0'));
    QTest::mouseClick(&e.OkButton(), Qt::LeftButton);
    bed.Settle();
    EXPECT_EQ(bed.host.LastCharacterEditor(), nullptr);
    EXPECT_EQ(cuiCEdit::OpenCount(), 0);
    EXPECT_TRUE(bed.Window().isEnabled());
    // The cell lays the dots out on its own 6 x 15 matrix (the short font): the first dot on,
    // the rest of the matrix off, every bit outside the matrix as it was.
    std::string expected(24, '\xFF');
    for (int x = 0; x < 6; ++x) {
        expected[static_cast<std::size_t>(6 + 3 * x)] = x == 0 ? '\x01' : '\0';
        expected[static_cast<std::size_t>(7 + 3 * x)] = '\x80';
    }
    EXPECT_EQ(StoredDots(), expected);
}

TEST_F(CharacterEditorTest, TheCellOpensTheEditorOnItsDotsAndTakesTheResult)
{
    // The top row and the bottom-right dot of the short font (columns three bytes apart from
    // byte 6, row y in bit y % 8 of the column's byte y / 8), and bits outside its 6 x 15
    // dots: the record's first bytes and row 16 of column 0.
    std::string bytes(24, '\0');
    for (int x = 0; x < 6; ++x)
        bytes[static_cast<std::size_t>(6 + 3 * x)] = '\x01';
    bytes[6 + 3 * 5 + 1] = '\x40';
    for (int i = 0; i < 6; ++i)
        bytes[static_cast<std::size_t>(i)] = '\x5A';
    bytes[8] = '\x01';
    datCh record(bed.Image());
    record.decode(datKindUserChar, userCharacter);
    record.SetText(datField::UcDots, bytes);
    record.encode(datKindUserChar, userCharacter);

    const auto enter = [this] {
        cmcCellCapsule capsule = Opener();
        capsule.key = cmcKey::Enter;
        return indActiveCell(bed.host).run(capsule, true);
    };
    ASSERT_EQ(bed.document.LcdFontSize(), 2);
    ASSERT_EQ(enter(), cmcRunResult::PopupOpened);
    cuiCEdit* e = bed.host.LastCharacterEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(bed.Window().isEnabled());
    EXPECT_EQ(e->Planes().Width(), 6);
    EXPECT_EQ(e->Planes().Height(), 15);
    std::string expected(6 * 15, '0');
    for (int x = 0; x < 6; ++x)
        expected[static_cast<std::size_t>(x)] = '1';
    expected.back() = '1';
    EXPECT_EQ(e->Planes().Text(), expected);
    // The short font's margins: the right column, the top two rows and the bottom row.
    const QImage shown = e->GridBox().grab().toImage();
    const QColor grey(0x80, 0x80, 0x80);
    for (const QPoint dot : {QPoint(5, 7), QPoint(2, 1), QPoint(2, 14)})
        EXPECT_EQ(shown.pixelColor(e->DotCentre(dot.x(), dot.y())), grey) << dot.x() << "," << dot.y();
    EXPECT_EQ(shown.pixelColor(e->DotCentre(4, 7)), QColor(Qt::white));

    // Cancel leaves the image alone.
    Drag(*e, Qt::RightButton, {{0, 0}, {5, 0}});
    QTest::mouseClick(&e->CancelButton(), Qt::LeftButton);
    bed.Settle();
    EXPECT_EQ(StoredDots(), bytes);
    EXPECT_TRUE(bed.Window().isEnabled());

    // Erase the top row's left half, add a dot in row 9, OK.
    ASSERT_EQ(enter(), cmcRunResult::PopupOpened);
    e = bed.host.LastCharacterEditor();
    ASSERT_NE(e, nullptr);
    Drag(*e, Qt::RightButton, {{0, 0}, {1, 0}, {2, 0}});
    Drag(*e, Qt::LeftButton, {{2, 9}});
    QTest::mouseClick(&e->OkButton(), Qt::LeftButton);
    bed.Settle();
    for (int x = 0; x < 3; ++x)
        bytes[static_cast<std::size_t>(6 + 3 * x)] = '\0';
    bytes[6 + 3 * 2 + 1] = '\x02'; // column 2, second byte, row 9
    bytes[8] = '\x01';             // row 16 of column 0 kept
    EXPECT_EQ(StoredDots(), bytes);
    EXPECT_TRUE(bed.Window().isEnabled());
}

TEST_F(CharacterEditorTest, ClosingTheWindowOrLosingTheOpeningSheetSendsNothing)
{
    const std::string before = StoredDots();
    cuiCEdit& e = Open(6, 15);
    Drag(e, Qt::LeftButton, {{3, 3}});
    e.close(); // the window's own close button
    bed.Settle();
    EXPECT_EQ(bed.host.LastCharacterEditor(), nullptr);
    EXPECT_TRUE(bed.Window().isEnabled());
    EXPECT_EQ(StoredDots(), before);

    cuiCEdit& again = Open(6, 15);
    Drag(again, Qt::LeftButton, {{4, 4}});
    bed.Close(); // the sheet goes away under the editor
    bed.Settle();
    EXPECT_EQ(bed.host.LastCharacterEditor(), nullptr);
    EXPECT_EQ(cuiCEdit::OpenCount(), 0);
    EXPECT_EQ(StoredDots(), before);
}

} // namespace
