#include "ui/cuiPrintState.h"

namespace {
// One window thread: a plain flag for the whole process.
bool printing = false;
} // namespace

void cuiPrintState::SetPrinting(bool on)
{
    printing = on;
}

bool cuiPrintState::Printing()
{
    return printing;
}
