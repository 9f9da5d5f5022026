#include "platform/cmcPrinterSystem.h"

#include "platform/cmcQtPrinterSystem.h"

namespace {
// The installed system, not owned; nullptr means the window system's.
cmcPrinterSystem* installed = nullptr;
} // namespace

cmcPrinterSystem* cmcSetPrinterSystem(cmcPrinterSystem* system)
{
    cmcPrinterSystem* previous = installed;
    installed = system;
    return previous;
}

cmcPrinterSystem& cmcPrinters()
{
    if (installed != nullptr)
        return *installed;
    // Created only the first time no system is installed.
    static cmcQtPrinterSystem windowSystem;
    return windowSystem;
}
