/*
 * Keeps four images of one size, the working, last-read, default and saved-state images, with an
 * edit history of the working image. LoadInitialFile must run first, because New, Open and a read
 * from the radio all build on the default image. A load lays the radio memory area over the packed
 * default image, then prepares only the working image. Save checkpoints the user's edits, prepares
 * and packs the image, then writes it. The document counts as modified when the working image
 * differs from the saved state, or when a read has flagged it.
 */
#include "cells/indDocument.h"

#include "cells/datMemoryMap.h"

namespace {
constexpr int kCommentPlace = 0x10C0C; // two 16-character fields
constexpr int kCommentField = 16;
constexpr int kClonefileMapRev = 1;

// Map revisions a clone file and the initial file may carry.
bool acceptedMapRev(int mapRev) { return mapRev < 2; }

// Only spaces are removed, so "AB  " gives "AB"; an all-blank text gives an empty string.
std::string trimTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The check holds words by reference, so words must outlive it. It records the file's header words
// only when both pointers are given, and it records them before the verdict. A nonzero code from
// CheckFileModel rejects the file.
cmcIcfModelCheck modelCheck(indModelWords& words, int* seenWord1 = nullptr, int* seenWord2 = nullptr)
{
    return [&words, seenWord1, seenWord2](int word1, int word2, cmcIcfResult& code) {
        if (seenWord1 && seenWord2) {
            *seenWord1 = word1;
            *seenWord2 = word2;
        }
        const int result = words.CheckFileModel(word1, word2);
        code = static_cast<cmcIcfResult>(result);
        return result == 0;
    };
}
} // namespace

indDocument::indDocument()
{
    // Equal sizes let Differs, Equals and the history's size test compare these images with each
    // other.
    for (cmcEeprom* image : {&working_, &lastRead_, &default_, &savedState_})
        image->SetSize(indModelImageSize);
}

cmcIcfResult indDocument::LoadInitialFile(const std::string& path)
{
    cmcIcfFile file;
    file.SetImage(default_);
    file.SetModelWords(indModelWord1, indModelWord2);
    file.SetModelCheck(modelCheck(words_));
    file.SetMapRevCheck(acceptedMapRev);
    // Mode 3 covers bytes 0 to indModelRadioMemoryEnd, the same range that saves write with mode
    // 2.
    const AddressRangeList ranges = indAddressRanges(3);
    const cmcIcfResult result = file.ReadCloneFile(path, &ranges);
    if (result != cmcIcfResult::Ok)
        return result;
    // This runs before New, so every later load starts from the prepared default image.
    prefillStatic(default_);
    New();
    return result;
}

void indDocument::New()
{
    working_.CopyFrom(default_);
    Static2Dynamic(working_, false);
    lastRead_.CopyFrom(working_);
    path_.clear();
    // MarkSaved comes after the packing, so the packed image counts as unmodified.
    MarkSaved();
    history_.Reset(working_);
}

cmcCloneFileChecks indDocument::OpenChecks()
{
    cmcCloneFileChecks checks;
    checks.modelWord1 = indModelWord1;
    checks.modelWord2 = indModelWord2;
    // fileWord1_ and fileWord2_ take the header words of any file that reaches the model check,
    // even one that fails a later check.
    checks.modelCheck = modelCheck(words_, &fileWord1_, &fileWord2_);
    checks.mapRevCheck = acceptedMapRev;
    checks.imageValid = [](const cmcEeprom& image) { return indCheckImage(image, false) == 0; };
    checks.refuseNewer = [](const cmcEeprom& image) { return indCheckNewerData(image) == 1; };
    checks.coverage = indAddressRanges(3);
    checks.imageSize = indModelImageSize;
    return checks;
}

cmcIcfResult indDocument::Open(const std::string& path)
{
    const cmcCloneFileOpen opened = cmcOpenCloneFile(path, OpenChecks());
    if (opened.result != cmcIcfResult::Ok)
        return opened.result;
    // Nothing changes until every check has passed. MarkSaved follows the after-load preparation,
    // so that preparation does not count as an edit.
    loadRadioArea(*opened.image);
    path_ = path;
    fileMapRev_ = opened.mapRev;
    MarkSaved();
    history_.Reset(working_);
    return cmcIcfResult::Ok;
}

void indDocument::CopyFrom(const indDocument& source)
{
    working_.CopyFrom(source.working_);
    lastRead_.CopyFrom(source.lastRead_);
    default_.CopyFrom(source.default_);
    savedState_.CopyFrom(source.savedState_);
    // The source's steps are not copied; the copy starts its history from its own working image.
    history_.Reset(working_);
    path_ = source.path_;
    words_ = source.words_;
    lcdFontSize_ = source.lcdFontSize_;
    fileWord1_ = source.fileWord1_;
    fileWord2_ = source.fileWord2_;
    fileMapRev_ = source.fileMapRev_;
    markedModified_ = source.markedModified_;
}

void indDocument::TakeReadImage(const cmcEeprom& image)
{
    loadRadioArea(image);
    path_.clear();
    // A read belongs to no file, so IsModified is true even while the working image equals the
    // saved state.
    markedModified_ = true;
    history_.Reset(working_);
}

void indDocument::loadRadioArea(const cmcEeprom& image)
{
    // The working area starts from the default image; the source gives the radio memory area.
    for (cmcEeprom* target : {&working_, &lastRead_}) {
        target->CopyFrom(default_);
        Static2Dynamic(*target, false);
        // Bytes 0 to cmcRadioMemoryEnd come from the source, and every byte past them comes from
        // the packed default image.
        target->WriteBlock(0, image.Bytes(), cmcRadioMemoryEnd + 1);
    }
    // Only the working image is prepared, so lastRead_ keeps the bytes as the radio gave them for
    // SaveLastRead.
    indAfterLoad(working_, default_, words_, lcdFontSize_);
}

std::string indDocument::Comment() const
{
    std::string fields[2];
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < kCommentField; ++i) {
            // Character i of field f is at kCommentPlace + 16f + i; for example, field 1,
            // character 3 is at kCommentPlace + 19.
            const std::uint8_t c = working_.Bytes()[kCommentPlace + f * kCommentField + i];
            fields[f] += c >= 32 && c <= 126 ? static_cast<char>(c) : ' ';
        }
    }
    // The first field is trimmed before the join, so "HELLO" and "WORLD", each padded to 16
    // characters, give "HELLOWORLD".
    return trimTrailingBlanks(trimTrailingBlanks(fields[0]) + fields[1]);
}

cmcIcfResult indDocument::SaveLastRead(const std::string& path) const
{
    cmcEeprom image;
    image.CopyFrom(lastRead_);
    cmcIcfFile file;
    file.SetImage(image);
    file.SetModelWords(indModelWord1, indModelWord2);
    file.SetMapRev(kClonefileMapRev);
    return file.WriteCloneFile(path, indAddressRanges(2));
}

cmcIcfResult indDocument::Save(const std::string& path)
{
    // The edits so far are a step of their own; what the preparation changes is none.
    (void)history_.Checkpoint(working_);
    indBeforeSave(working_, default_, indSaveStage::BeforeSave, words_, lcdFontSize_);
    // Rebase makes the preparation part of the baseline. Without it, the next checkpoint would
    // record the preparation as a user step. The working image stays prepared and packed even if
    // the write below fails.
    history_.Rebase(working_);
    cmcIcfFile file;
    file.SetImage(working_);
    file.SetModelWords(indModelWord1, indModelWord2);
    file.SetComment(Comment());
    file.SetMapRev(kClonefileMapRev);
    const cmcIcfResult result = file.WriteCloneFile(path, indAddressRanges(2));
    if (result == cmcIcfResult::Ok) {
        path_ = path;
        MarkSaved();
    }
    return result;
}
