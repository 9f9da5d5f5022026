// The undo history of the working image: steps found by comparing with the baseline, undone
// and redone to the exact bytes.
#include "cells/indEditHistory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies every byte of the image into a vector, so a snapshot keeps its value after later edits
// change the image and can be compared whole with EXPECT_EQ.
std::vector<std::uint8_t> bytesOf(const cmcEeprom& image)
{
    return {image.Bytes(), image.Bytes() + image.GetSize()};
}

class EditHistoryTest : public testing::Test {
protected:
    // Each byte holds its own address (byte 7 is 7), so a restored byte can be checked against its
    // address; Reset then makes these bytes the baseline with no steps recorded.
    EditHistoryTest()
    {
        image.SetSize(64);
        for (int a = 0; a < 64; ++a)
            image.SetByte(a, static_cast<std::uint8_t>(a));
        history.Reset(image);
    }
    // Writes value at each address and takes the checkpoint that makes it one step.
    void edit(std::initializer_list<int> addresses, std::uint8_t value)
    {
        for (int a : addresses)
            image.SetByte(a, value);
        // ASSERT_TRUE in a void helper returns only from the helper; a failed checkpoint is
        // recorded but the calling test goes on.
        ASSERT_TRUE(history.Checkpoint(image));
    }

    cmcEeprom image;
    indEditHistory history;
};

TEST_F(EditHistoryTest, EachCheckpointIsOneStepUndoneAndRedoneToTheExactBytes)
{
    const auto original = bytesOf(image);
    // Three separate runs (0..2, 40, 63) written before one checkpoint still undo together in a
    // single step.
    edit({0, 1, 2, 40, 63}, 0xAA); // separate runs of one action form one step
    const auto first = bytesOf(image);
    edit({1, 5}, 0x55);
    const auto second = bytesOf(image);

    ASSERT_TRUE(history.Undo(image));
    EXPECT_EQ(bytesOf(image), first);
    ASSERT_TRUE(history.Undo(image));
    EXPECT_EQ(bytesOf(image), original);
    EXPECT_FALSE(history.Undo(image)) << "nothing older";
    EXPECT_EQ(bytesOf(image), original);

    ASSERT_TRUE(history.Redo(image));
    EXPECT_EQ(bytesOf(image), first);
    ASSERT_TRUE(history.Redo(image));
    EXPECT_EQ(bytesOf(image), second);
    EXPECT_FALSE(history.Redo(image));
    // After the last redo the image equals the baseline, so Checkpoint finds no difference and
    // returns false.
    EXPECT_FALSE(history.Checkpoint(image)) << "undo and redo leave the baseline on the image";
}

TEST_F(EditHistoryTest, AnEditNotYetCheckpointedIsUndoneAndANewEditForgetsRedo)
{
    const auto original = bytesOf(image);
    // An edit with no checkpoint still differs from the baseline, which is enough for CanUndo and
    // Undo.
    image.SetByte(7, 0);
    EXPECT_TRUE(history.CanUndo(image)) << "a pending change counts";
    ASSERT_TRUE(history.Undo(image));
    EXPECT_EQ(bytesOf(image), original);
    EXPECT_TRUE(history.CanRedo(image));

    // Any change after an undo drops the redo, so byte 7 keeps its undone value 7 and byte 9 keeps
    // the new 0.
    image.SetByte(9, 0);
    EXPECT_FALSE(history.CanRedo(image)) << "a change since the undo";
    EXPECT_FALSE(history.Redo(image));
    EXPECT_EQ(image.GetByte(7), 7) << "the redo did not run over the new change";
    EXPECT_EQ(image.GetByte(9), 0);
}

TEST_F(EditHistoryTest, RebaseAndResetRecordNoStep)
{
    image.SetByte(3, 0xFF);
    // Rebase adopts the current bytes as the baseline without recording a step, so the 0xFF stays
    // in place.
    history.Rebase(image); // the program's own change, say the preparation of a save
    EXPECT_FALSE(history.CanUndo(image));
    edit({4}, 0xFE);
    // Reset drops the step that wrote byte 4 but keeps its bytes as the new baseline.
    history.Reset(image);
    EXPECT_FALSE(history.CanUndo(image));
    EXPECT_FALSE(history.Undo(image));
    EXPECT_EQ(image.GetByte(3), 0xFF);
    EXPECT_EQ(image.GetByte(4), 0xFE);
}

TEST_F(EditHistoryTest, TheOldestStepsAreForgottenBeyondTheLimit)
{
    // Makes maxSteps + 1 steps cycling over the 64 addresses; the value 0x80 + i / 64 changes each
    // lap, so the first step writes 0x80 to address 0 and is the one past the limit that stays
    // applied.
    for (std::size_t i = 0; i <= indEditHistory::maxSteps; ++i)
        edit({static_cast<int>(i % 64)}, static_cast<std::uint8_t>(0x80 + i / 64));
    std::size_t undone = 0;
    while (history.Undo(image))
        ++undone;
    EXPECT_EQ(undone, indEditHistory::maxSteps);
    EXPECT_EQ(image.GetByte(0), 0x80) << "the first step is no longer undone";
    EXPECT_EQ(image.GetByte(1), 1);
}

} // namespace
