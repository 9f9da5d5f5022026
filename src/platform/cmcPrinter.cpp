/*
 * Derives a printer's resolution and page size from its paint device.
 */
#include "platform/cmcPrinter.h"

#include <QPaintDevice>

int cmcPrinter::DotsPerInch()
{
    return Device().logicalDpiY();
}

QSize cmcPrinter::PageSize()
{
    const QPaintDevice& device = Device();
    return {device.width(), device.height()};
}
