#pragma once
// Repeater data files: one site's repeater settings as a clone file holding the 214-byte
// repeater record at addresses 0x0000 to 0x00D5. Reading imports the record into the
// working image and packs it; writing leaves the working image as it is. Failures show the
// clone file's messages (or the repeater record's own) and change nothing.
#include "cells/indModelData.h"
#include "image/cmcIcfFile.h"

#include <string>

class indDocument;

struct indRepeaterFileRead {
    cmcIcfResult result = cmcIcfResult::Ok;
    indRepeaterImport import; // imported is false when the record was refused
};

[[nodiscard]] indRepeaterFileRead indReadRepeaterFile(indDocument& document, const std::string& path, int site);
[[nodiscard]] cmcIcfResult indWriteRepeaterFile(const indDocument& document, const std::string& path, int site);
