/*
 * Creates a QApplication only when none exists, using the offscreen platform unless
 * QT_QPA_PLATFORM already names one.
 */
#include "cli/CliScreen.h"

#include <QApplication>

#include <cstdlib>

CliScreen::CliScreen()
{
    if (QApplication::instance() != nullptr)
        return;
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform == nullptr || *platform == '\0')
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app_ = std::make_unique<QApplication>(argc_, argv_);
}

CliScreen::~CliScreen() = default;
