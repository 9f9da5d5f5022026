/*
 * Builds the process-wide objects in a fixed order and releases them in reverse. When another
 * instance holds the environment's lock, construction stops after the environment and every other
 * object stays null.
 */
#include "app/indProcess.h"

#include "base/cmcTextTables.h"
#include "cells/indModelData.h"

indProcess::indProcess(cmcSettingsStore& store, const cmcArea& primaryWorkArea, const std::string& dataFolder,
                       cmcLinkFactory& links)
    : env_(std::make_unique<indEnviron>(MutexName, SettingsRoot, store, primaryWorkArea))
{
    if (!env_->IsFirstInstance())
        return;
    mainText_ = std::make_unique<cmcGTex>();
    languageText_ = std::make_unique<cmcGTex>();
    helpText_ = std::make_unique<cmcHelpGTex>();
    cmcSetTextTables(mainText_.get(), languageText_.get(), helpText_.get());
    indSelfCheck();
    events_ = std::make_unique<cmcEvMan>();
    cmcSetEvMan(events_.get());
    main_ = std::make_unique<indMain>(*env_, dataFolder, links);
}

indProcess::~indProcess()
{
    // The main object goes first, while the registered event manager and text tables it was built
    // with still exist.
    main_.reset();
    cmcSetEvMan(nullptr);
    events_.reset();
    cmcSetTextTables(nullptr, nullptr, nullptr);
    helpText_.reset();
    languageText_.reset();
    mainText_.reset();
    env_.reset(); // last: writes the settings back
}
