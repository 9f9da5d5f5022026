/*
 * Runs one value row in a fixed order: bind the place (stopping when the cell shows no value),
 * read the value and range, edit, commit against the pre-edit reading, then check.
 */
#include "cells/clValueRow.h"

#include "cells/clValueEditors.h"
#include "cells/clValuePlace.h"

void clRunBoundValue(clRun& run, const datBoundValue& row, datValueCodec codec)
{
    clValuePlace place(run, row, codec);
    if (!place.Bind())
        return;
    const std::int64_t stored = place.Read();
    int value = static_cast<int>(stored);
    const datSetRange range = place.Range();
    const bool changed = clEditValue({run, row, place, range}, codec, value);
    place.Commit(changed, value, stored, range);
    if (row.check != nullptr)
        row.check(run, value);
}
