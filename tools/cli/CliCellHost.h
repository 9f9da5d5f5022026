#pragma once
// The tool's cell host is the windowless host of the cells layer.
#include "cells/indDeskHost.h"

using CliCellHost = indDeskHost;
using CliPopup = indDeskPopup;
