#pragma once
// What the radio commands of torvane-cli share: the link named on the command line (a TCP
// address or a serial device), the links on the real ports, message boxes on standard
// error, and the clone host that draws the progress on standard error.
#include "base/cmcMemorySettingsStore.h"
#include "base/cmcMessageBox.h"
#include "cells/indCloneInfo.h"
#include "cells/indDataCheck.h"
#include "cli/CliCellHost.h"
#include "cli/CliSession.h"
#include "link/indCloneHost.h"
#include "link/indLinkSettings.h"
#include "platform/cmcComm.h"
#include "platform/cmcPortDiscovery.h"
#include "platform/cmcTcpClient.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

class QCoreApplication;

// A message on standard error, prefixed with the tool's name.
void CliComplain(const std::string& text);
// The Qt application the links and timers need, when none runs yet (held by the caller).
[[nodiscard]] std::unique_ptr<QCoreApplication> CliEnsureApplication();
// radio adjust: the adjustment exchanges (arguments begin with "adjust").
int CliRadioAdjust(CliSession& session, const std::vector<std::string>& arguments);

// The links of the tool: a serial device named on the command line gets a port number of
// this run only (nothing is written to the program's port map); a plain number is a port
// of the program's own map.
class CliLinkFactory final : public cmcLinkFactory {
public:
    explicit CliLinkFactory(bool ownMap) : ownMap_(ownMap) {}
    std::unique_ptr<cmcSerialLink> CreateSerial() override
    {
        return std::make_unique<cmcComm>(ownMap_ ? &store_ : nullptr);
    }
    std::unique_ptr<cmcTcpLink> CreateTcp() override { return std::make_unique<cmcTcpClient>(); }
    // The number of a device path in this run's map; 0 when it names no device.
    int Assign(const std::string& device)
    {
        return cmcPortMap(store_).Assign(device,
                                         [](const std::string& path) { return IsDevicePresent(path); });
    }

private:
    bool ownMap_;
    cmcMemorySettingsStore store_;
};

// Message boxes on standard error; OK/Yes only when --yes was given.
class CliResponder final : public cmcMessageResponder {
public:
    explicit CliResponder(bool yes) : yes_(yes), previous_(cmcSetMessageResponder(this)) {}
    ~CliResponder() override { cmcSetMessageResponder(previous_); }
    CliResponder(const CliResponder&) = delete;
    CliResponder& operator=(const CliResponder&) = delete;

    cmcMbResult Respond(const cmcMessage& message) override
    {
        std::fprintf(stderr, "%s\n", message.text.c_str());
        if (message.buttons == cmcMbButtons::Ok)
            return cmcMbResult::Ok;
        if (yes_)
            return cmcFirstButton(message.buttons);
        std::fprintf(stderr, "(not confirmed: give --yes to answer OK)\n");
        return message.buttons == cmcMbButtons::YesNo || message.buttons == cmcMbButtons::YesNoCancel
                   ? cmcMbResult::No
                   : cmcMbResult::Cancel;
    }

private:
    bool yes_;
    cmcMessageResponder* previous_;
};

class CliRadioHost final : public indCloneHost {
public:
    CliRadioHost(CliSession& session, std::optional<std::string> password)
        : session_(session), password_(std::move(password)), terminal_(isatty(STDERR_FILENO) != 0)
    {
    }

    void ShowProgress(const std::string& caption) override
    {
        caption_ = caption;
        shown_ = terminal_;
    }
    void UpdateProgress(long long done, long long total) override
    {
        if (!shown_)
            return;
        constexpr int width = 40;
        const long long filled = total > 0 ? std::min<long long>(width, done * width / total) : 0;
        const long long percent = total > 0 ? std::min<long long>(100, done * 100 / total) : 0;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(width, '.');
        std::fprintf(stderr, "\r%s [%s] %3lld%% %lld/%lld", caption_.c_str(), bar.c_str(), percent, done,
                     total);
        std::fflush(stderr);
    }
    void CloseProgress() override
    {
        if (shown_)
            std::fputc('\n', stderr);
        shown_ = false;
    }
    std::optional<std::string> AskClonePassword() override
    {
        if (!password_)
            CliComplain("the radio has a clone password: give it with --password TEXT.");
        return password_;
    }
    void ShowCloneInfo(const indCloneInfo& info) override
    {
        std::printf("model words: %04X %04X\n", info.word1, info.word2);
        for (int logic = clIndex(clLogic::CL_CloneInfo_Model); logic < clIndex(clLogic::CL_CloneInfo_Dummy);
             ++logic) {
            std::string text = indCloneInfoText(info, static_cast<clLogic>(logic));
            while (!text.empty() && text.back() == '\n')
                text.pop_back();
            for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
                text.replace(at, 1, "; ");
            std::printf("%s: %s\n", std::string(clLogicName(logic).substr(13)).c_str(), text.c_str());
        }
    }
    int CountDataErrors() override
    {
        CliCellHost cells(session_.Document());
        return indCountDataErrors(cells);
    }
    // --verify and --log FILE of the command line.
    void SetVerify(bool on) { verify_ = on; }
    void SetExchangeLog(cmcFrameLog* log) { log_ = log; }
    bool VerifyWrite() override { return verify_; }
    cmcFrameLog* OpenExchangeLog() override { return log_; }

private:
    bool verify_ = false;
    cmcFrameLog* log_ = nullptr;
    CliSession& session_;
    std::optional<std::string> password_;
    bool terminal_;
    bool shown_ = false;
    std::string caption_;
};


// The line of a radio command: --tcp HOST:PORT or --serial DEVICE (a device path, or a
// port number of the program's map), and the speed. None after a message on a bad value.
struct CliRadioLine {
    indLinkSettings settings;
    std::unique_ptr<CliLinkFactory> links;
};
[[nodiscard]] std::optional<CliRadioLine> CliOpenRadioLine(const std::string& tcp, const std::string& serial,
                                                           bool lowSpeed);
