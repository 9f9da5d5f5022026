#pragma once
// The main window of the program on virtual time, for tests that drive it as a dealer does:
// the shipped overlays, manual timers, a scripted message responder and file chooser, an
// event manager, settings in memory and an in-memory link pair for the clone commands.
// The cells' headers come before Qt's: Qt defines "slots" as a macro.
#include "cells/ctCategory.h"
#include "cells/datCh.h"
#include "cells/datCounts.h"
#include "cells/datRecordKind.h"
#include "support/ShippedTexts.h"

#include "app/cuiMainForm.h"
#include "app/indMain.h"
#include "app/iuiCloneCommands.h"
#include "base/cmcEvMan.h"
#include "base/cmcFileDialog.h"
#include "base/cmcManualTimers.h"
#include "base/cmcMemorySettingsStore.h"
#include "base/cmcScriptedResponder.h"
#include "link/cmcMemoryLink.h"
#include "link/indCloneMan.h"
#include "link/indWriteImage.h"
#include "platform/cmcQtLinkFactory.h"
#include "platform/cmcQtTimers.h"
#include "radiosim/RadioSim.h"
#include "radiosim/RadioSimMemoryPort.h"
#include "ui/cuiSheet.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline const int nullCategory = static_cast<int>(ctCategory::CT_Null);

class MainWindowTest : public testing::Test {
protected:
    // folder: where the overlay files and the initial clone file lie.
    explicit MainWindowTest(const std::string& folder = ShippedTexts::ProgramFolder())
        : previous_(cmcSetEvMan(&events))
    {
        model = std::make_unique<indMain>(env, folder, link.Factory());
        form = std::make_unique<cuiMainForm>(*model);
        form->show();
        settle();
    }
    ~MainWindowTest() override
    {
        form.reset();
        model.reset();
        cmcSetEvMan(previous_);
    }

    // Lets virtual time pass: the event dispatcher, the tree's delayed selection and the
    // periodic handler run.
    void settle(int ms = 400)
    {
        for (int t = 0; t < ms; t += 10) {
            timers.Advance(10);
            QCoreApplication::processEvents();
        }
    }
    std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    // Types text into the cell (category, logic) of the current sheet as the editor would.
    void type(int logic, const std::string& text)
    {
        cuiSheet* sheet = model->CurrentSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->JumpToCell(nullCategory, logic, 0));
        sheet->DoCellAction(sheet->CurrentCol(), sheet->CurrentRow(), 0, 0, &text);
    }
    std::string title() const { return form->windowTitle().replace("[*]", "").toStdString(); }
    const cmcMessage& lastBox() const { return boxes.Boxes().back(); }

    ShippedTexts texts;
    cmcManualTimers timers;
    cmcScriptedResponder boxes;
    cmcScriptedFileChooser files;
    cmcEvMan events;
    cmcEvMan* previous_;
    cmcMemorySettingsStore store;
    indEnviron env{"Torvane Main Window Test Mutex", "Software\\Test", store, {0, 0, 1280, 1024}};
    cmcMemoryLink link;
    QTemporaryDir dir;
    std::unique_ptr<indMain> model;
    std::unique_ptr<cuiMainForm> form;
};

// The main window and a simulated radio in process behind the network link, on virtual
// time. The radio holds the initial file with one programmed channel, prepared as a write
// would send it (radioImage).
class MainWindowRadioTestBed : public MainWindowTest {
protected:
    explicit MainWindowRadioTestBed(const RadioSimConfig& config) : sim(config, port)
    {
        env.portSelect = 1; // the network adaptor
        port.Attach(sim);
        indDocument radio;
        EXPECT_EQ(radio.LoadInitialFile(ShippedTexts::ProgramFolder() + "RB8826T_Initial.icf"), cmcIcfResult::Ok);
        datCh channel(radio.Working());
        channel.decode(datKindChannel, 0);
        channel.Set(datField::ChRxFreq, 446'006'250);
        channel.encode(datKindChannel, 0);
        datSetChannelCount(radio.Working(), 0, 1);
        AddressRangeList ranges;
        indCloneInfo info;
        EXPECT_TRUE(indPrepareWriteImage(radio, info, true, radioImage, ranges));
        sim.SetMemory(radioImage);
        sim.Start();
    }
    // Lets virtual time pass until no exchange runs, then settles.
    void runUntilIdle()
    {
        for (int t = 0; t < 120000 && model->Clone().Manager().IsBusy(); t += 10) {
            timers.Advance(10);
            QCoreApplication::processEvents();
        }
        settle();
    }

    RadioSimMemoryPort port{link};
    RadioSim sim;
    cmcEeprom radioImage;
};

// The main window against torvane-radiosim on a real TCP connection, on the program's own
// timers and links: start() points the network link at the simulator's address.
class MainWindowTcpTestBed : public testing::Test {
protected:
    MainWindowTcpTestBed() : previous_(cmcSetEvMan(&events)) {}
    ~MainWindowTcpTestBed() override
    {
        form.reset();
        model.reset();
        cmcSetEvMan(previous_);
    }
    void start(const std::string& where)
    {
        env.portSelect = 1;
        env.ipAddress = where.substr(0, where.find(':'));
        env.tcpPort = std::stoi(where.substr(where.find(':') + 1));
        model = std::make_unique<indMain>(env, ShippedTexts::ProgramFolder(), links);
        form = std::make_unique<cuiMainForm>(*model);
        form->show();
    }
    bool finished() const
    {
        return QTest::qWaitFor([this] { return !model->Clone().Manager().IsBusy(); }, 60000);
    }
    std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    ShippedTexts texts;
    cmcQtTimers timers;
    cmcScriptedResponder boxes;
    cmcScriptedFileChooser files;
    cmcEvMan events;
    cmcEvMan* previous_;
    cmcMemorySettingsStore store;
    indEnviron env{"Torvane Main Window TCP Test Mutex", "Software\\Test", store, {0, 0, 1280, 1024}};
    cmcQtLinkFactory links;
    QTemporaryDir dir;
    std::unique_ptr<indMain> model;
    std::unique_ptr<cuiMainForm> form;
};
