#pragma once
// The main window against the radio simulator in the same process, on the in-memory link
// pair and virtual time: the radio holds the initial image with one programmed channel and
// answers over the network adaptor's link.
#include "MainWindowTestBed.h"

#include "app/iuiCloneCommands.h"
#include "cells/datCh.h"
#include "cells/datCounts.h"
#include "cells/datRecordKind.h"
#include "cells/indCloneInfo.h"
#include "link/indWriteImage.h"
#include "radiosim/RadioSim.h"
#include "radiosim/RadioSimMemoryPort.h"

class MainWindowCloneTest : public MainWindowTest {
protected:
    explicit MainWindowCloneTest(const RadioSimConfig& config = {}) : sim(config, port)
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
        cmcEeprom image;
        AddressRangeList ranges;
        indCloneInfo info;
        EXPECT_TRUE(indPrepareWriteImage(radio, info, true, image, ranges));
        radioImage.CopyFrom(image);
        sim.SetMemory(image);
        sim.Start();
    }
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

