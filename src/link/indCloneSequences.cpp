/*
 * Runs the user's clone commands as chains of callbacks on the clone manager. Each command starts
 * in begin, which opens the exchange log. It then starts an information exchange whose answer goes
 * to a pass method. That pass either prompts and restarts the exchange with itself, or starts the
 * read or write whose completion handler comes next. The per-command flags let a pass that runs
 * again skip the prompts already answered. Every path ends in finish, which clears those flags and
 * the kept write copy, closes the log and calls the done callback once.
 */
#include "link/indCloneSequences.h"

#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/clPopupMenu.h"
#include "cells/datMemoryMap.h"
#include "cells/datSettingsMap.h"
#include "cells/indCloneInfo.h"
#include "cells/indDocument.h"
#include "cells/indModelData.h"
#include "link/indCloneHost.h"
#include "link/indCloneMan.h"
#include "link/indWriteImage.h"
#include "link/indWriteVerify.h"

namespace {
constexpr int channelSlots = 32;
constexpr std::size_t shownDifferences = 8; // differing ranges a read-back message names

// The image's own clone password is set when its first character is not 0.
bool imagePasswordSet(const cmcEeprom& image)
{
    return image.GetByte(datSettingPlace(datSettingOf(clLogic::CL_Comm_ClonePasswordStr_Old), 0, 0)) != 0;
}

std::string title()
{
    return MainText().GetText("GI_Sys_AppTitle");
}

bool confirmed(const char* key)
{
    return cmcMessageBox(MainText().GetMultiLineText(key), title(), cmcMbButtons::OkCancel,
                         cmcMbIcon::Exclamation) == cmcMbResult::Ok;
}

void refuse(const char* key)
{
    cmcMessageBox(MainText().GetMultiLineText(key), title(), cmcMbButtons::Ok, cmcMbIcon::Error);
}

bool anyChannelProgrammed(const cmcEeprom& image)
{
    // Any one of the 32 slots in use is enough for a write to proceed.
    for (int slot = 0; slot < channelSlots; ++slot)
        if (datChannelSlotInUse(image, slot))
            return true;
    return false;
}
} // namespace

indCloneSequences::indCloneSequences(indCloneMan& manager, indDocument& document, indCloneHost& host)
    : man_(manager), document_(document), host_(host)
{
    // From here on, every information exchange the manager finishes passes through
    // CheckInfoAnswer, and every read through CheckReadImage, before the pass given to that
    // exchange sees the result.
    man_.SetHandlers([this](dst_CDrv_Result& r) { CheckInfoAnswer(r); },
                     [this](dst_CDrv_Result& r) { CheckReadImage(r); });
}

const indCloneInfo& indCloneSequences::Info() const
{
    return man_.Info();
}

void indCloneSequences::CheckInfoAnswer(dst_CDrv_Result& result)
{
    const bool isModel = result.modelWord1 == indModelWord1;
    const bool isAlternative = indAltModelWord1 != 0 && result.modelWord1 == indAltModelWord1;
    const int count = result.info.Size();
    // A refused answer leaves the record the program had.
    if ((!isModel && !isAlternative) || count == 0 || result.info.Data()[0] != count) {
        result.code = cmcCloneCode::Model;
        return;
    }
    indCloneInfo& info = man_.Info();
    // The record is cleared first, so bytes past a short answer are zero rather than left over
    // from the previous radio.
    info = indCloneInfo{};
    info.word1 = result.modelWord1;
    info.word2 = result.modelWord2;
    // When both words are equal (the alternative word equals the model word), the answer counts as
    // the main model.
    info.altMatched = isAlternative && !isModel;
    for (int i = 0; i < count && i < indCloneInfoSize; ++i)
        info.bytes[static_cast<std::size_t>(i)] = result.info.Data()[i];
    if (info.MapRevision() > 1 || (man_.AdjustMode() && result.modelWord1 != indModelWord1))
        result.code = cmcCloneCode::MapRevision;
}

void indCloneSequences::CheckReadImage(dst_CDrv_Result& result)
{
    if (indCheckImage(result.image, true) != 0)
        result.code = cmcCloneCode::ImageCheck;
    else if (indCheckNewerData(result.image) == 1)
        result.code = cmcCloneCode::NewerData;
}

void indCloneSequences::setModelWords()
{
    // A model with an alternative word 1 takes the word the radio answers with.
    man_.SetModelWords(indAltModelWord1 != 0 ? 0 : indModelWord1, 0);
}

// Returns false without touching the log or any flag when the manager is busy, and the given done
// is then dropped uncalled.
bool indCloneSequences::begin(Done done)
{
    if (man_.IsBusy())
        return false;
    done_ = std::move(done);
    confirmed_ = false;
    passwordAsked_ = false;
    backupOffered_ = false;
    backupRead_ = false;
    written_.reset();
    setModelWords();
    man_.SetFrameLog(host_.OpenExchangeLog());
    return true;
}

void indCloneSequences::closeLog()
{
    man_.SetFrameLog(nullptr);
    host_.CloseExchangeLog();
}

bool indCloneSequences::exchangeInfo(Pass pass)
{
    // The pass runs only when the exchange started; a false return means no callback will ever
    // come.
    return man_.StartInfoExchange([this, pass](dst_CDrv_Result& r) { (this->*pass)(r); });
}

bool indCloneSequences::passwordStep(bool due, Pass pass)
{
    // Once the password was asked in this command, later runs of the same pass go straight on.
    if (!due || passwordAsked_)
        return false;
    const std::optional<std::string> password = host_.AskClonePassword();
    if (!password) {
        finish(0, true);
        return true;
    }
    if (password->empty() || password->size() > static_cast<std::size_t>(indCloneMan::MaxPasswordLength)) {
        refuse("GI_AppInd_Opt_ClonePwd_OutofRange");
        finish(0, true);
        return true;
    }
    man_.SetPassword(*password);
    man_.ArmPassword();
    passwordAsked_ = true;
    // Restarting with the same pass makes it see a fresh answer; because passwordAsked_ is now
    // set, this step then returns false and the pass continues.
    if (!exchangeInfo(pass))
        finish(0, true);
    return true;
}

// ---- reading

bool indCloneSequences::ReadRadio(Done done)
{
    if (!begin(std::move(done)))
        return false;
    // Clearing done_ and closing the log here keeps the promise that done is never called when the
    // command returns false.
    if (!exchangeInfo(&indCloneSequences::readPass)) {
        done_ = nullptr;
        closeLog();
        return false;
    }
    return true;
}

void indCloneSequences::readPass(dst_CDrv_Result& result)
{
    if (result.code != cmcCloneCode::Ok || man_.IsBusy()) {
        finish(static_cast<int>(result.code));
        return;
    }
    if (passwordStep(Info().PasswordNeededForRead(), &indCloneSequences::readPass))
        return;
    // The read image is sized like the working image, so the document can take it in place.
    man_.SetImageSize(document_.Working().GetSize());
    if (!man_.StartReadRadio(radioRanges(), [this](dst_CDrv_Result& r) { readDone(r); }))
        finish(static_cast<int>(cmcCloneCode::LinkOpen));
}

AddressRangeList indCloneSequences::radioRanges() const
{
    // The radio's memory up to its last address, in whole 16-byte records.
    AddressRangeList ranges = indAddressRanges(1);
    if (!ranges.IsEmpty())
        ranges.Ranges().front().end = (Info().LastAddress() & ~0xF) + 15;
    return ranges;
}

std::string indCloneSequences::serialText() const
{
    // As the information window shows it; a radio that gave none is kept under "unknown".
    return clSerialNumberText(Info().SerialNumber()).value_or("unknown");
}

void indCloneSequences::readDone(dst_CDrv_Result& result)
{
    // The backup before a write runs through readPass and arrives here too; it must not replace
    // the working image.
    if (backupRead_) {
        backupDone(result);
        return;
    }
    if (result.code == cmcCloneCode::Ok) {
        document_.TakeReadImage(result.image);
        host_.ImageRead();
    }
    finish(static_cast<int>(result.code));
}

// ---- writing

bool indCloneSequences::WriteRadio(Done done)
{
    // The accessory dialog's write sends no memory image, so the channel and data checks do not
    // apply to it.
    if (!man_.AccessoryDialogOpen()) {
        if (!anyChannelProgrammed(document_.Working())) {
            refuse("GI_AppMess_CloneErr_NoActualCh");
            return false;
        }
        if (host_.CountDataErrors() > 0) {
            refuse("GI_Mess_DataError");
            return false;
        }
    }
    if (!begin(std::move(done)))
        return false;
    if (!exchangeInfo(&indCloneSequences::writePass)) {
        done_ = nullptr;
        closeLog();
        return false;
    }
    return true;
}

bool indCloneSequences::WriteAccessorySettings(const cmcCloneDrv::AccessorySettings& settings, Done done)
{
    if (!man_.AccessoryDialogOpen() || man_.IsBusy())
        return false;
    // Kept for writePass, whose accessory branch sends these settings once the exchange has
    // answered.
    accessory_ = settings;
    return WriteRadio(std::move(done));
}

void indCloneSequences::writePass(dst_CDrv_Result& result)
{
    if (result.code != cmcCloneCode::Ok || man_.IsBusy()) {
        finish(static_cast<int>(result.code));
        return;
    }
    const bool accessory = man_.AccessoryDialogOpen();
    // The backup offer comes first and is made at most once per write; when it takes over, the
    // write resumes from backupDone.
    if (!accessory && !backupOffered_ && offerBackup(result))
        return;
    if (!confirmed_ && !accessory) {
        // The prompts are asked in turn and stop at the first declined one, so the general
        // confirmation is shown only after the maker caution and the image-password warning (when
        // those apply) were accepted.
        if ((makerMode_ && !confirmed("GI_Mess_Maker_Caution")) ||
            (imagePasswordSet(document_.Working()) &&
             !confirmed("GI_Mess_Confirm_CloneWriteClonePass")) ||
            !confirmed("GI_Mess_Confirm_CloneWrite")) {
            finish(0, true);
            return;
        }
        confirmed_ = true;
        // The exchange is repeated after the prompts, and this pass runs again with confirmed_
        // set.
        if (!exchangeInfo(&indCloneSequences::writePass))
            finish(0, true);
        return;
    }
    if (!accessory && passwordStep(Info().HasPassword(), &indCloneSequences::writePass))
        return;
    confirmed_ = false;
    if (accessory) {
        if (!man_.StartAccessoryWrite(accessory_, [this](dst_CDrv_Result& r) { writeDone(r); }))
            finish(static_cast<int>(cmcCloneCode::LinkOpen));
        return;
    }
    cmcEeprom copy;
    AddressRangeList ranges;
    // Fills copy and ranges with exactly what is sent; a false return ends the command as
    // cancelled.
    if (!indPrepareWriteImage(document_, Info(), makerMode_, copy, ranges)) {
        finish(0, true);
        return;
    }
    man_.SetImageSize(copy.GetSize());
    // A non-null written_ is what later makes writeDone start the read-back.
    if (host_.VerifyWrite()) {
        written_ = std::make_unique<cmcEeprom>();
        written_->CopyFrom(copy);
        writtenRanges_ = ranges;
    }
    if (!man_.StartWriteRadio(copy, ranges, [this](dst_CDrv_Result& r) { writeDone(r); }))
        finish(static_cast<int>(cmcCloneCode::LinkOpen));
}

bool indCloneSequences::offerBackup(dst_CDrv_Result& result)
{
    // Set before anything else, so the writePass that follows the backup skips the offer.
    backupOffered_ = true;
    const std::string serial = serialText();
    if (host_.HasArchivedImage(serial))
        return false;
    const std::string question =
        FormatTextArgs(MainText().GetMultiLineText("GI_Mess_Confirm_BackupRead"), {serial});
    switch (cmcMessageBox(question, title(), cmcMbButtons::YesNoCancel, cmcMbIcon::Exclamation)) {
    case cmcMbResult::Yes:
        backupRead_ = true;
        // The backup reuses this write's answer: readPass runs the read password step and starts
        // the read, and backupRead_ sends its end to backupDone.
        readPass(result);
        return true;
    case cmcMbResult::No:
        return false;
    default:
        finish(0, true);
        return true;
    }
}

void indCloneSequences::backupDone(dst_CDrv_Result& result)
{
    backupRead_ = false;
    if (result.code != cmcCloneCode::Ok) {
        finish(static_cast<int>(result.code));
        return;
    }
    // A backup that cannot be archived stops the write as cancelled.
    if (!host_.ArchiveImage(serialText(), result.image)) {
        finish(0, true);
        return;
    }
    // The read sent the password it was given; the write must send it again.
    if (passwordAsked_)
        man_.ArmPassword();
    // Because backupOffered_ is set, the renewed exchange leads writePass on to the confirmations.
    if (!exchangeInfo(&indCloneSequences::writePass))
        finish(static_cast<int>(cmcCloneCode::LinkOpen));
}

void indCloneSequences::writeDone(dst_CDrv_Result& result)
{
    if (result.code == cmcCloneCode::Ok) {
        const bool accessory = man_.AccessoryDialogOpen();
        if (!accessory)
            host_.ImageWritten();
        // With the read-back on, the success message waits for verifyDone, which shows it only
        // when the bytes match.
        if (written_ && !accessory) {
            if (!exchangeInfo(&indCloneSequences::verifyPass))
                finish(static_cast<int>(cmcCloneCode::LinkOpen));
            return;
        }
        showWriteSucceeded();
    }
    finish(static_cast<int>(result.code));
}

void indCloneSequences::showWriteSucceeded()
{
    cmcMessageBox(MainText().GetMultiLineText("GI_Mess_CloneWrite_Succeeded"), title(), cmcMbButtons::Ok,
                  cmcMbIcon::Information);
}

// The read-back: the radio sends its whole memory (a read cannot ask for less); only the
// ranges written are compared.
void indCloneSequences::verifyPass(dst_CDrv_Result& result)
{
    if (result.code != cmcCloneCode::Ok || man_.IsBusy()) {
        finish(static_cast<int>(result.code));
        return;
    }
    // The password the write sent is stored; a radio that wants it for reading gets it again.
    if (Info().PasswordNeededForRead() && !man_.Password().empty())
        man_.ArmPassword();
    // The read-back image is sized like the written copy, so the two can be compared address by
    // address.
    man_.SetImageSize(written_->GetSize());
    if (!man_.StartReadRadio(
            radioRanges(), [this](dst_CDrv_Result& r) { verifyDone(r); }, false))
        finish(static_cast<int>(cmcCloneCode::LinkOpen));
}

void indCloneSequences::verifyDone(dst_CDrv_Result& result)
{
    if (result.code != cmcCloneCode::Ok) {
        finish(static_cast<int>(result.code));
        return;
    }
    // Only the written ranges are compared; bytes outside them may legitimately differ from the
    // copy.
    const std::vector<AddressRange> differing = indDifferingRanges(*written_, result.image, writtenRanges_);
    if (differing.empty()) {
        showWriteSucceeded();
        finish(0);
        return;
    }
    cmcGTex& texts = MainText();
    const std::string addresses =
        indRangesText(differing, shownDifferences, texts.GetText("GI_Mess_CloneVerify_More"));
    const int code = static_cast<int>(cmcCloneCode::VerifyFailed);
    std::string text = man_.CloneErrorText(code) + "\n\n" +
                       FormatTextArgs(texts.GetMultiLineText("GI_Mess_CloneVerify_Differs"), {addresses});
    // Bytes no page shows (checksums, the program's stamps) leave the list of pages empty.
    if (const std::vector<std::string> pages = host_.PagesShowingDifferences(*written_, result.image);
        !pages.empty()) {
        std::string list;
        for (const std::string& page : pages)
            list += (list.empty() ? "" : ", ") + page;
        text += "\n\n" + FormatTextArgs(texts.GetMultiLineText("GI_Mess_CloneVerify_Pages"), {list});
    }
    cmcMessageBox(text, title(), cmcMbButtons::Ok, cmcMbIcon::Error);
    finish(code);
}

// ---- clone information

bool indCloneSequences::ShowCloneInfo(Done done)
{
    if (!begin(std::move(done)))
        return false;
    if (!exchangeInfo(&indCloneSequences::infoDone)) {
        done_ = nullptr;
        closeLog();
        return false;
    }
    return true;
}

void indCloneSequences::infoDone(dst_CDrv_Result& result)
{
    if (result.code == cmcCloneCode::Ok)
        host_.ShowCloneInfo(Info());
    finish(static_cast<int>(result.code));
}

void indCloneSequences::ShowSampleCloneInfo()
{
    // No exchange is started and no done is called; the built-in record is shown directly.
    const indCloneInfo sample = indSampleCloneInfo();
    host_.ShowCloneInfo(sample);
}

void indCloneSequences::finish(int code, bool cancelled)
{
    confirmed_ = false;
    backupRead_ = false;
    written_.reset();
    closeLog();
    // done_ is moved out and emptied before the call, so a callback that starts another command
    // through begin installs its own done_ without it being cleared afterwards; the explicit
    // nullptr is needed because a moved-from std::function is left in an unspecified state.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(Outcome{code, cancelled});
}
