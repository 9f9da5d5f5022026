#pragma once
// The one runner of value rows (datValueRow.h): the settings map and the record field rows
// run through it, and so do the rows a handler builds for a cell whose range or codec the
// tables cannot name.
#include "cells/clRun.h"
#include "cells/datValueRow.h"

// Runs a row with the given codec on the cell of run: finds the value's place from the row's
// base, shows the value through the codec, writes a change back and applies the row's rules.
void clRunBoundValue(clRun& run, const datBoundValue& row, datValueCodec codec);

template <class Codec> void clRunValueRow(clRun& run, const datValueRow<Codec>& row)
{
    clRunBoundValue(run, row, row.Editor());
}
