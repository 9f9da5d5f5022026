#pragma once
// The codec of a setting that names an entry of the individual-ID list.
#include "cells/clRun.h"

// The entry (from 0) is chosen in the model selection popup of the ID list, stepped with
// space and backspace, or typed as the ID it holds (the first used entry holding it). The
// cell shows the entry's ID, "error" for an entry past the list's used count.
[[nodiscard]] bool clEditIdEntry(clRun& run, int& value);
