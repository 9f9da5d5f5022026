// The clone driver's configuration, starts, step dispatch, time-outs, wake-up script,
// link handling and the information exchange. The data transfer steps are in
// cmcCloneDrvData.cpp.
#include "link/cmcCloneDrv.h"

#include "base/cmcTask.h"
#include "link/cmcCloneFrames.h"
#include "link/cmcFrameLog.h"

#include <utility>

namespace {
// flushInput reads at most this many bytes, one at a time, so a line that keeps sending cannot
// hold the window thread in the flush forever.
constexpr int flushLimit = 65535;
constexpr std::uint32_t reconnectWaitMs = 300;
constexpr std::uint32_t flushWaitMs = 100;
// The deadline of AwaitWriteReadyRetry; it is fixed and not changed by SetTimeouts.
constexpr int retryWaitMs = 1000;
constexpr int accessoryDoneMs = 5000;

// Each nibble must be a decimal digit: 0x27 passes, 0x3A fails on its low nibble. stepAwaitInfo
// uses this to check the four model-word bytes of the info answer.
bool isBcd(std::uint8_t b)
{
    return (b >> 4) <= 9 && (b & 0x0F) <= 9;
}
} // namespace

cmcCloneDrv::cmcCloneDrv(cmcLinkFactory& links)
    : serial_(links.CreateSerial()), network_(links.CreateTcp()), task_(std::make_unique<cmcTask>()),
      prompt_(std::make_unique<cmcTask>())
{
    // Neither task is given a period here: startOperation sets task_'s period, and onLinkActivity
    // sets prompt_'s.
    task_->SetHandler([this](cmcTask&) { tick(); });
    prompt_->SetHandler([this](cmcTask&) { runPromptly(); });
    serial_->SetActivityHandler([this] { onLinkActivity(); });
    network_->SetActivityHandler([this] { onLinkActivity(); });
}

cmcCloneDrv::~cmcCloneDrv()
{
    // The task may be running the very callback that destroys the driver: it is released
    // the deferred way then.
    task_->Clear();
    cmcTask::Release(std::move(task_));
    prompt_->Clear();
    cmcTask::Release(std::move(prompt_));
    if (serial_) {
        // The handler is removed before Close, so a notice raised while the link closes cannot
        // call onLinkActivity on a driver that is being destroyed.
        serial_->SetActivityHandler(nullptr);
        serial_->Close();
    }
    if (network_) {
        network_->SetActivityHandler(nullptr);
        network_->Close();
    }
}

void cmcCloneDrv::SetModelWords(std::uint16_t word1, std::uint16_t word2)
{
    modelWord1_ = word1;
    modelWord2_ = word2;
}

void cmcCloneDrv::SetLine(int portNumber, const std::string& baseSettings)
{
    portNumber_ = portNumber;
    baseSettings_ = baseSettings;
}

void cmcCloneDrv::SetNetwork(int tcpPort, const std::string& address)
{
    tcpPort_ = tcpPort;
    address_ = address;
}

void cmcCloneDrv::SetDataPreamble(int first, int later)
{
    // Negative counts are clamped, so SetDataPreamble(-3, 2) sends no 0xFE before the first data
    // frame and two before each later one.
    dataPreambleFirst_ = first < 0 ? 0 : first;
    dataPreambleLater_ = later < 0 ? 0 : later;
}

void cmcCloneDrv::SetBlockAck(int blockSize, int remainder)
{
    blockSize_ = blockSize < 0 ? 0 : blockSize;
    // Only the block size is clamped; the remainder is stored as given.
    blockRemainder_ = remainder;
}

void cmcCloneDrv::SetTimeouts(int general, int script, int info, int writeAck, int endAnswer)
{
    // Only positive values replace a field: SetTimeouts(0, 500, -1, 0, 0) changes the script
    // time-out alone.
    const auto keep = [](int& field, int value) {
        if (value > 0)
            field = value;
    };
    keep(timeoutGeneral_, general);
    keep(timeoutScript_, script);
    keep(timeoutInfo_, info);
    keep(timeoutWriteAck_, writeAck);
    keep(timeoutEnd_, endAnswer);
}

// Every Start call checks IsBusy before touching ranges_ or the accessory state, because a running
// operation still reads them; the check here comes too late for that.
bool cmcCloneDrv::startOperation(cmcCloneKind kind, Callback callback, int periodMs)
{
    if (IsBusy())
        return false;
    kind_ = kind;
    callback_ = std::move(callback);
    progress_ = 0;
    totalBytes_ = 0;
    frameCount_ = 0;
    firstDataFrame_ = true;
    attempts_ = 0;
    rx_.Clear();
    frame_.Clear();
    result_ = std::make_unique<dst_CDrv_Result>();
    result_->kind = kind;
    // The code stays LinkOpen unless a later step or a time-out sets another one, so an operation
    // that fails before its first exchange reports LinkOpen.
    result_->code = cmcCloneCode::LinkOpen;
    result_->modelWord1 = modelWord1_;
    result_->modelWord2 = modelWord2_;
    // The image is sized to imageSize_ for every kind; a read fills it and a write copies the
    // caller's image into it.
    result_->image.SetSize(imageSize_);
    step_ = Begin;
    deadline_.Start(static_cast<std::uint32_t>(timeoutGeneral_));
    task_->SetPeriod(periodMs);
    return true;
}

bool cmcCloneDrv::StartInfo(Callback callback)
{
    if (IsBusy())
        return false;
    ranges_.reset();
    return startOperation(cmcCloneKind::Info, std::move(callback));
}

bool cmcCloneDrv::StartRead(const AddressRangeList& ranges, Callback callback)
{
    if (IsBusy())
        return false;
    ranges_ = ranges;
    return startOperation(cmcCloneKind::Read, std::move(callback));
}

bool cmcCloneDrv::StartWrite(const cmcEeprom& image, const AddressRangeList& ranges, Callback callback)
{
    if (IsBusy())
        return false;
    // A record addresses 16 bits of the image; anything else is a fault of the caller and
    // must not reach the radio.
    for (const AddressRange& range : ranges)
        if (range.start < 0 || range.end >= image.GetSize() || range.end > 0xFFFF)
            return false;
    ranges_ = ranges;
    rangeIndex_ = 0;
    currentAddress_ = ranges_->IsEmpty() ? 0 : ranges_->Ranges().front().start;
    if (!startOperation(cmcCloneKind::Write, std::move(callback)))
        return false;
    // The copy comes after startOperation because startOperation replaces result_ with a fresh
    // record.
    result_->image.CopyFrom(image);
    return true;
}

int cmcCloneDrv::AccessoryItemCount(const AccessorySettings& settings)
{
    // Seven items are always sent, plus the three address items 11 to 13 when byte 0 is 0: 10 in
    // that case, 7 otherwise. This matches the pending flags set in StartAccessoryWrite.
    return settings[0] == 0 ? 10 : 7;
}

bool cmcCloneDrv::StartAccessoryWrite(const AccessorySettings& settings, Callback callback)
{
    if (IsBusy())
        return false;
    ranges_.reset();
    accessory_ = settings;
    // The flags are indexed by item number, 1 to 16, which is why the array holds AccessoryItems +
    // 1 entries and index 0 is never set.
    accessoryPending_.fill(false);
    for (const int item : {1, 2, 9, 10, 14, 15, 16})
        accessoryPending_[static_cast<std::size_t>(item)] = true;
    if (settings[0] == 0)
        for (const int item : {11, 12, 13})
            accessoryPending_[static_cast<std::size_t>(item)] = true;
    accessoryIndex_ = 0;
    accessoryLastItem_ = 0;
    return startOperation(cmcCloneKind::Accessory, std::move(callback));
}

cmcLink& cmcCloneDrv::activeLink()
{
    if (onNetwork())
        return *network_;
    return *serial_;
}

void cmcCloneDrv::advance()
{
    if (step_ != Idle)
        runStep();
    // The serial link's write error is checked after every step. It skips Finish and goes straight
    // to Close, so no drain of failed output is awaited.
    if (step_ != Idle && step_ != Close && !onNetwork() && serial_->WriteError()) {
        result_->code = cmcCloneCode::WriteError;
        step_ = Close;
    }
}

bool cmcCloneDrv::runsPromptly() const
{
    // The steps in which an answer or drained output lets the driver send on at once: the
    // connection, the write's handshake, data and block acknowledgements, the accessory
    // items and the model's exchanges. A read only takes what comes; the wake-up script
    // and the end of an operation, whose callback may start the next operation or destroy
    // the driver, stay on the tick.
    switch (step_) {
    case Connecting:
    case SendWriteRequest:
    case AwaitWriteReady:
    case AwaitWriteReadyRetry:
    case SendData:
    case AwaitBlockAck:
    case AccessoryItem:
    case AwaitAccessoryAnswer:
        return true;
    default:
        // Every step of the model driver counts as prompt.
        return step_ >= ModelFirst && step_ <= ModelLast;
    }
}

void cmcCloneDrv::onLinkActivity()
{
    // The notice comes from inside the link's own event handling, where the link must not
    // be closed: the steps run at the next turn of the event loop.
    if (runsPromptly() && prompt_->IsStopped())
        prompt_->SetPeriod(0);
}

void cmcCloneDrv::runPromptly()
{
    // The task is stopped first, so each notice leads to one run; a later notice arms it again.
    prompt_->SetPeriod(-1);
    // At most PromptSteps steps run per notice. The loop also stops once the step leaves the
    // prompt set; reaching Finish, for example, leaves the ending to tick.
    for (int i = 0; i < PromptSteps && runsPromptly(); ++i) {
        const int before = step_;
        advance();
        // An unchanged step means the step is waiting; running it again in this pass would only
        // spin.
        if (step_ == before)
            break; // waiting: the next notice or tick goes on
    }
}

void cmcCloneDrv::tick()
{
    advance();
    if (step_ == Close)
        finish();
    // A callback that starts the next operation leaves step_ at Begin, so the task keeps the
    // period that startOperation gave it.
    if (step_ == Idle)
        task_->SetPeriod(-1);
}

int cmcCloneDrv::timeoutFor(int step) const
{
    switch (step) {
    case PlaySerialScript:
    case PlayScript:
        // With an empty script, the step only waits for output to drain, so the general time-out
        // applies.
        return script_.empty() ? timeoutGeneral_ : timeoutScript_;
    case AwaitInfo:
        return timeoutInfo_;
    case AwaitWriteReady:
        return timeoutWriteAck_;
    case AwaitWriteReadyRetry:
        return retryWaitMs;
    case AwaitWriteDone:
        return timeoutEnd_;
    case AccessoryDone:
        return accessoryDoneMs;
    default:
        break;
    }
    if (step >= ModelFirst && step <= ModelLast)
        return modelTimeout(step);
    return timeoutGeneral_;
}

void cmcCloneDrv::endWith(cmcCloneCode code, int& next)
{
    result_->code = code;
    next = Finish;
}

void cmcCloneDrv::stay(int& next, bool& active, bool didSomething) const
{
    // active true restarts the deadline in runStep; false lets it run on toward expiredStep.
    next = step_;
    active = didSomething;
}

void cmcCloneDrv::runStep()
{
    // This is sampled before the step runs, so a step that gets its answer in the same pass in
    // which its deadline runs out still moves on.
    const bool expired = deadline_.Remaining() == 0;
    // Steps that only send rely on this default: SendInfoRequest (8) goes on to AwaitInfo (9), and
    // Connecting (5), once connected, goes on to PlayScript (6).
    int next = step_ + 1;
    bool active = true;

    switch (step_) {
    case Begin:
    case PlaySerialScript:
    case PlayScript:
    case Reopen:
    case Connecting:
    case Dispatch:
        runConnectionStep(next, active);
        break;
    case SendInfoRequest:
    case AwaitInfo:
        runInfoStep(next, active);
        break;
    case SendReadRequest:
    case ReceiveData:
        runReadStep(next, active);
        break;
    case PrepareWrite:
    case SendWriteRequest:
    case AwaitWriteReady:
    case AwaitWriteReadyRetry:
    case SendData:
    case AwaitBlockAck:
        runWriteStep(next, active, expired);
        break;
    case SendEnd:
    case AwaitWriteDone:
        runEndStep(next, active);
        break;
    case AccessoryStart:
    case AccessoryItem:
    case AwaitAccessoryAnswer:
    case AccessoryDone:
        runAccessoryStep(next, active);
        break;
    case Finish:
        if (activeLink().OutputPending() > 0)
            stay(next, active, false);
        else
            next = Close;
        break;
    default:
        if (step_ >= ModelFirst && step_ <= ModelLast)
            runModelStep(step_, next, active);
        else
            next = Finish; // no such step: end with the code set so far
        break;
    }

    // The deadline restarts whenever the step changes or did something; only a step that waited
    // idle past its deadline goes to expiredStep.
    if (next != step_ || active)
        deadline_.Start(static_cast<std::uint32_t>(timeoutFor(next)));
    else if (expired)
        next = expiredStep();
    step_ = next;
    // rx_ is compacted only after it grows past RxCompactAt bytes, not on every step.
    if (rx_.Size() > RxCompactAt)
        rx_.Compact();
}

int cmcCloneDrv::expiredStep()
{
    if (step_ == Finish) {
        // The output never drained: give it up and close, keeping the code found.
        activeLink().DropOutput();
        // Only Ok is replaced, so an error found earlier is kept.
        if (result_->code == cmcCloneCode::Ok)
            result_->code = cmcCloneCode::Timeout;
        return Close;
    }
    if (step_ == AwaitWriteDone) {
        // Everything was sent; what is missing is the radio's word that it was stored.
        result_->code = cmcCloneCode::WriteFailed;
    } else {
        // passwordSent_ is cleared here and in finish, so the password applies to one operation
        // only.
        result_->code = passwordSent_ ? cmcCloneCode::PasswordTimeout : cmcCloneCode::Timeout;
        passwordSent_ = false;
        // Pending network output is dropped so that Finish does not wait for it to drain.
        if (onNetwork())
            network_->DropOutput();
    }
    deadline_.Start(static_cast<std::uint32_t>(timeoutFor(Finish)));
    return Finish;
}

void cmcCloneDrv::runConnectionStep(int& next, bool& active)
{
    switch (step_) {
    case Begin:
        // The serial path is Begin, PlaySerialScript, Reopen, PlayScript, Dispatch. The network
        // path is Begin, Reopen, Connecting, PlayScript, Dispatch.
        next = onNetwork() ? Reopen : PlaySerialScript;
        break;
    case PlaySerialScript:
    case PlayScript:
        stepPlayScript(next, active);
        break;
    case Reopen:
        stepReopen(next);
        break;
    case Connecting:
        if (!network_->IsConnected())
            stay(next, active, false);
        break;
    default: // Dispatch
        next = firstStepOfKind();
        break;
    }
}

void cmcCloneDrv::stepPlayScript(int& next, bool& active)
{
    // Each pass takes one segment from script_. The step stays until script_ is empty and the
    // output has drained; only a pass that played a segment restarts the deadline.
    const bool played = !script_.empty();
    if (played) {
        playScriptSegment(step_ == PlaySerialScript, active, next);
        if (next == Finish)
            return;
    }
    if (!script_.empty() || activeLink().OutputPending() > 0)
        stay(next, active, played);
    else
        next = step_ == PlaySerialScript ? Reopen : Dispatch;
}

void cmcCloneDrv::stepReopen(int& next)
{
    if (onNetwork()) {
        network_->Close();
        // Open only starts the connection; Connecting waits until IsConnected before the script
        // plays.
        if (network_->Open(tcpPort_, address_))
            next = Connecting;
        else
            endWith(cmcCloneCode::LinkOpen, next);
        return;
    }
    serial_->Close();
    if (serial_->Open(portNumber_, baseSettings_)) {
        // lineSettings_ follows the open line, so the exchange log shows the speed actually in
        // use.
        lineSettings_ = baseSettings_;
        // Whatever the radio sent before the line was reopened is discarded, so it cannot be taken
        // for an answer.
        flushInput();
        next = PlayScript;
    } else {
        endWith(cmcCloneCode::LinkOpen, next);
    }
}

int cmcCloneDrv::firstStepOfKind()
{
    switch (kind_) {
    case cmcCloneKind::Info:
        return SendInfoRequest;
    case cmcCloneKind::Read:
        return SendReadRequest;
    case cmcCloneKind::Write:
        return PrepareWrite;
    case cmcCloneKind::Accessory:
        return AccessoryStart;
    default:
        // The base driver's modelFirstStep returns Finish.
        return modelFirstStep(kind_);
    }
}

void cmcCloneDrv::runInfoStep(int& next, bool& active)
{
    if (step_ == SendInfoRequest)
        sendRequest(cmcCmdInfoRequest);
    else
        stepAwaitInfo(next, active);
}

void cmcCloneDrv::runReadStep(int& next, bool& active)
{
    if (step_ == SendReadRequest)
        sendRequest(cmcCmdRead);
    else
        stepReceiveData(next, active);
}

void cmcCloneDrv::finish()
{
    // The link is closed before the callback, so a new operation started from it opens the link
    // again in Reopen.
    activeLink().Close();
    step_ = Idle;
    std::unique_ptr<dst_CDrv_Result> record = std::move(result_);
    Callback callback = std::move(callback_);
    // A moved-from std::function is left in an unspecified state, so it is cleared explicitly.
    callback_ = nullptr;
    rx_.Clear();
    frame_.Clear();
    ranges_.reset();
    passwordSent_ = false;
    // The callback may start the next operation; nothing of this one is touched afterwards.
    if (callback)
        callback(*record);
}

void cmcCloneDrv::playScriptSegment(bool reconnect, bool& active, int& next)
{
    const cmcScriptSegment segment = cmcTakeScriptSegment(script_);
    active = true;
    // A line-settings segment reopens the serial line only in PlaySerialScript; in PlayScript it
    // is taken and ignored.
    if (segment.lineSettings) {
        // The network link has no line to set.
        if (reconnect && !reopenSerial(segment.text))
            endWith(cmcCloneCode::LinkOpen, next);
        return;
    }
    // The script arrives as text, frames and line settings interleaved, so its frames are
    // hex templates rather than built ones.
    cmcBuff bytes;
    cmcAppendHexTemplate(bytes, segment.text);
    sendBytes(bytes);
}

bool cmcCloneDrv::reopenSerial(const std::string& settings)
{
    cmcTick::Delay(reconnectWaitMs);
    serial_->Close();
    if (!serial_->Open(portNumber_, settings))
        return false;
    lineSettings_ = settings;
    flushInput();
    return true;
}

void cmcCloneDrv::flushInput()
{
    cmcTick::Delay(flushWaitMs);
    std::uint8_t b = 0;
    // Reading stops at the first Read that returns 0 or less, or after 65535 bytes.
    for (int i = 0; i < flushLimit; ++i)
        if (serial_->Read(&b, 1) <= 0)
            break;
}

int cmcCloneDrv::readLink()
{
    // Each call reads at most 256 bytes, and at most one call is made per step. totalBytes_ counts
    // bytes in both directions.
    const int n = activeLink().Read(readPiece_.data(), ReadPieceSize);
    if (n <= 0)
        return 0;
    rx_.Append(readPiece_.data(), n);
    totalBytes_ += n;
    return n;
}

void cmcCloneDrv::sendBytes(const cmcBuff& bytes)
{
    if (bytes.Size() == 0)
        return;
    logSent(bytes);
    const int n = activeLink().Write(bytes.Data(), bytes.Size());
    // Only the bytes the link accepted are counted; a short write adds n, not the buffer's size.
    if (n > 0)
        totalBytes_ += n;
}

std::string cmcCloneDrv::lineSpeed() const
{
    if (onNetwork())
        return "network";
    // "9600,n,8,1" gives "9600". A string without a comma gives the whole string, since substr
    // takes npos as "to the end".
    return lineSettings_.substr(0, lineSettings_.find(','));
}

void cmcCloneDrv::logSent(const cmcBuff& bytes)
{
    if (!frameLog_)
        return;
    // A script segment may carry several frames one after the other.
    const std::string line = lineSpeed();
    int from = 0;
    for (int i = 0; i < bytes.Size(); ++i) {
        // Each piece ends at a frame end or at the last byte. FE FE … FD FE FE … FD is logged as
        // two entries, and a trailing piece without FD is logged as well.
        if (bytes.Data()[i] == cmcFrameEnd || i == bytes.Size() - 1) {
            frameLog_->Frame(true, line, bytes.Data() + from, i + 1 - from);
            from = i + 1;
        }
    }
}

void cmcCloneDrv::logReceived(const cmcBuff& assembled)
{
    if (!frameLog_)
        return;
    // Assembly keeps one 0xFE of the frame's start; on the wire it began FE FE.
    cmcBuff wire;
    // The wire form is rebuilt by adding the second 0xFE and the 0xFD that assembly removed.
    wire.AppendByte(cmcFrameStart);
    wire.Append(assembled.Data(), assembled.Size());
    wire.AppendByte(cmcFrameEnd);
    frameLog_->Frame(false, lineSpeed(), wire.Data(), wire.Size());
}

void cmcCloneDrv::logReceivedByte(int b)
{
    // A negative byte means nothing had arrived, so nothing is logged.
    if (!frameLog_ || b < 0)
        return;
    const std::uint8_t byte = static_cast<std::uint8_t>(b);
    frameLog_->Frame(false, lineSpeed(), &byte, 1);
}

void cmcCloneDrv::sendWithPreamble(const cmcBuff& frames, int preamble)
{
    cmcBuff bytes;
    // The network link never gets a preamble, whatever count is passed.
    if (!onNetwork())
        bytes.AppendFill(cmcFrameStart, preamble);
    bytes.Append(frames);
    sendBytes(bytes);
}

void cmcCloneDrv::sendRequest(std::uint8_t command)
{
    cmcBuff request;
    cmcFrameBuilder(cmcFrameDirection::ToRadio, command)
        .Word(modelWord1_)
        .Word(modelWord2_)
        .AppendTo(request);
    sendWithPreamble(request, preamble_);
    // A half-assembled frame from before the request is dropped so that it cannot merge with the
    // answer.
    frame_.Clear();
}

cmcCloneDrv::Assembly cmcCloneDrv::assembleLastFrame(cmcBuff& frame)
{
    readLink();
    Assembly got = Assembly::Nothing;
    // All of rx_ is consumed. Each 0xFE restarts the frame, so FE FE leaves one FE at frame_[0].
    // Bytes before any FE are dropped. Each FD completes a frame that overwrites an earlier one,
    // so only the last frame is kept.
    while (rx_.Size() > 0) {
        const int b = rx_.PopFront();
        if (b == cmcFrameStart) {
            frame_.Clear();
            frame_.AppendByte(cmcFrameStart);
            continue;
        }
        if (frame_.Size() == 0)
            continue; // noise before a frame
        if (b == cmcFrameEnd) {
            logReceived(frame_);
            frame.Assign(frame_);
            frame_.Clear();
            got = Assembly::Frame;
            continue;
        }
        frame_.AppendByte(static_cast<std::uint8_t>(b));
        // A frame that grows past MaxFrame (520) bytes is discarded. The result becomes Overlong,
        // but a frame that completes later in the same batch turns it back into Frame.
        if (frame_.Size() > MaxFrame) {
            frame_.Clear();
            got = Assembly::Overlong;
        }
    }
    return got;
}

cmcCloneDrv::Assembly cmcCloneDrv::awaitFrame(cmcBuff& frame, int& next, bool& active)
{
    const Assembly got = assembleLastFrame(frame);
    if (got == Assembly::Nothing)
        stay(next, active, false);
    return got;
}

int cmcCloneDrv::nextAnswerByte()
{
    readLink();
    // With rx_ empty, this is -1, as nextAnswerByte promises.
    const int b = rx_.PopFront();
    logReceivedByte(b);
    return b;
}

void cmcCloneDrv::stepAwaitInfo(int& next, bool& active)
{
    cmcBuff frame;
    const Assembly got = awaitFrame(frame, next, active);
    if (got == Assembly::Nothing)
        return;
    const std::uint8_t* d = frame.Data();
    // The frame is laid out as d[0] the kept FE, d[1] the program's address, d[2] the radio's,
    // d[3] the command, d[4..7] the model words in BCD, and the clone information after them. At
    // least 8 bytes are required.
    if (got != Assembly::Frame || frame.Size() < 8 || d[1] != cmcAddrProgram || d[2] != cmcAddrRadio ||
        d[3] != cmcCmdInfoAnswer) {
        endWith(cmcCloneCode::Frame, next);
        return;
    }
    if (!isBcd(d[4]) || !isBcd(d[5]) || !isBcd(d[6]) || !isBcd(d[7])) {
        endWith(cmcCloneCode::Frame, next);
        return;
    }
    // Bytes 12 34 00 01 give word 1 = 0x1234 and word 2 = 0x0001.
    result_->modelWord1 = static_cast<std::uint16_t>(d[4] << 8 | d[5]);
    result_->modelWord2 = static_cast<std::uint16_t>(d[6] << 8 | d[7]);
    result_->info.Assign(d + 8, frame.Size() - 8);
    // Only word 1 is filled in, and only when it was not configured; word 2 keeps its configured
    // value.
    if (modelWord1_ == 0)
        modelWord1_ = result_->modelWord1;
    endWith(cmcCloneCode::Ok, next);
}

int cmcCloneDrv::modelFirstStep(cmcCloneKind)
{
    // In the base driver, Dispatch for any other kind goes straight to Finish, and the record
    // keeps the code startOperation gave it.
    return Finish; // no model steps: the operation ends with code 2
}

void cmcCloneDrv::runModelStep(int, int& next, bool&)
{
    // In the base driver, any step between ModelFirst and ModelLast ends the operation.
    next = Finish;
}

int cmcCloneDrv::modelTimeout(int) const
{
    return timeoutGeneral_;
}
