#pragma once
// The value codecs a row names, run on the cell of a run with the row's parameters.
#include "cells/clRun.h"
#include "cells/clValuePlace.h"
#include "cells/datValueRow.h"

struct clValueEdit {
    clRun& run;
    const datBoundValue& row;
    clValuePlace& place;
    datSetRange range; // the range the codec offers now
};

// Runs the codec on the cell: value (number, code, bits or tone) as edited, and whether it
// changed. Text codecs write their bytes through the place themselves.
[[nodiscard]] bool clEditValue(const clValueEdit& edit, datValueCodec codec, int& value);
