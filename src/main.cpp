// Torvane: start the process-wide objects in order, show the main window, run the event
// loop, and end them in reverse order (the environment writes the settings last).
#include "app/cuiMainForm.h"
#include "app/indProcess.h"
#include "platform/cmcDataFolder.h"
#include "platform/cmcCreateSettingsStore.h"
#include "platform/cmcQtFileChooser.h"
#include "platform/cmcQtLinkFactory.h"
#include "platform/cmcQtMessageResponder.h"
#include "platform/cmcQtTimers.h"
#include "platform/cmcScreens.h"
#include "platform/cmcTerminateSignal.h"
#include "ui/cuiSheetViewer.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName("torvane");
    cmcCloseWindowsOnTerminate();
    cmcQtTimers timers;
    cmcQtMessageResponder messageBoxes;
    cmcQtFileChooser fileDialogs;
    cmcQtLinkFactory links;
    cmcInstallQtFatalHandler(argv[0]);
    const std::unique_ptr<cmcSettingsStore> settings = cmcCreateSettingsStore();
    cmcSetSettingsStore(settings.get());

    const QRect work = cmcPrimaryWorkArea();
    indProcess process(*settings, cmcArea{work.x(), work.y(), work.width(), work.height()}, cmcDataFolder(), links);
    if (!process.IsFirstInstance())
        return 0; // another instance runs: end at once, silently

    std::vector<std::string> arguments(argv, argv + argc);
    if (const auto request = cuiSheetViewer::TakeArguments(arguments)) {
        // The development viewer: one sheet on a clone file instead of the main window.
        cuiSheetViewer viewer(*request, cmcDataFolder(), process.Env().fontSizePercentage);
        if (!viewer.Ready())
            return 1;
        viewer.show();
        const int result = QApplication::exec();
        cmcSetSettingsStore(nullptr);
        return result;
    }

    cuiMainForm form(process.Main());
    form.show();
    process.Main().Start(arguments);
    // A clone file named on the command line opens as Open would open it (file managers
    // pass the file this way); the program's own words and options are not files.
    for (std::size_t i = 1; i < arguments.size(); ++i)
        if (!indMain::IsProgramWord(arguments[i]) && !arguments[i].starts_with("-")) {
            (void)process.Main().OpenPath(arguments[i]);
            break;
        }
    const int result = QApplication::exec();
    cmcSetSettingsStore(nullptr);
    return result;
}
