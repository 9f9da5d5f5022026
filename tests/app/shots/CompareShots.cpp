// Screenshots of "Compare with file..." for the documentation: the main window on a page
// whose differing cells carry the differs mark, and the list of the differences.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/app_shots docs/screenshots BASE.icf CHANGED.icf
// BASE.icf is opened in the program and compared with CHANGED.icf.
#include "app/cuiMainForm.h"
#include "app/indProcess.h"
#include "base/cmcMemorySettingsStore.h"
#include "platform/cmcDataFolder.h"
#include "platform/cmcQtFileChooser.h"
#include "platform/cmcQtLinkFactory.h"
#include "platform/cmcQtMessageResponder.h"
#include "platform/cmcQtTimers.h"
#include "support/TestEnvironment.h"
#include "ui/cuiCompareWindow.h"
#include "ui/cuiSheet.h"
#include "ui/iuiTree.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <string>

namespace {

// Lets the window system map and paint what was shown.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool shoot(QWidget& window, const std::string& folder, const char* name)
{
    pause(400);
    const std::string path = folder + "/" + name;
    const QPixmap picture = window.grab();
    const bool saved = picture.save(QString::fromStdString(path));
    std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "could not write", path.c_str(), picture.width(),
                picture.height());
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: app_shots FOLDER BASE.icf CHANGED.icf\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    PrepareTestEnvironment();
    QApplication application(argc, argv);
    cmcQtTimers timers;
    cmcQtMessageResponder messageBoxes;
    cmcQtFileChooser fileDialogs;
    cmcQtLinkFactory links;
    cmcMemorySettingsStore settings;
    indProcess process(settings, cmcArea{0, 0, 1280, 1024}, cmcDataFolder(), links);
    cuiMainForm form(process.Main());
    form.resize(1100, 640);
    form.show();
    indMain& main = process.Main();
    main.Start({argv[0]});
    if (main.OpenPath(argv[2]) != 0 || main.CompareWithPath(argv[3]) != 0 || main.CompareWindow() == nullptr)
        return 1;
    pause(300);
    // The common settings page, its node chosen in the tree as a dealer would.
    const std::string page = "[St_Common]GI_Sheet_Common";
    if (QTreeWidgetItem* node = main.Tree()->FindNodeByReference(page))
        main.Tree()->View()->setCurrentItem(node);
    main.ShowSheet(page);
    pause(300);
    bool ok = shoot(form, folder, "compare-marked-page.png");
    cuiCompareWindow& list = *main.CompareWindow();
    list.move(form.x() + 120, form.y() + 160);
    list.raise();
    list.activateWindow();
    ok = shoot(list, folder, "compare-list.png") && ok;
    form.close();
    CleanUpTestEnvironment();
    return ok ? 0 : 1;
}
