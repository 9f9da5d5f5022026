/*
 * Moves one site's repeater record between the working image and a clone file. Reading loads the
 * file into a scratch image, so a refused file never touches the working image, and imports its
 * first 214 bytes; writing lays the built record over a copy of the working image and saves only
 * the repeater ranges of that copy.
 */
#include "cells/indRepeaterFile.h"

#include "cells/datMemoryMap.h"
#include "cells/indDocument.h"

namespace {
constexpr int repeaterRanges = 5;
constexpr int fileMapRev = 1;
} // namespace

indRepeaterFileRead indReadRepeaterFile(indDocument& document, const std::string& path, int site)
{
    indRepeaterFileRead read;
    cmcEeprom scratch;
    scratch.SetSize(indModelImageSize);
    cmcIcfFile file;
    file.SetImage(scratch);
    file.SetModelWords(indModelWord1, indModelWord2);
    // CheckFileModel answers 0, 3 or 4, the values of Ok, Model and Extra, so the cast passes its
    // reason straight to the reader; a file with a foreign word 1 ends as Model.
    file.SetModelCheck([&document](int word1, int word2, cmcIcfResult& code) {
        const int result = document.Words().CheckFileModel(word1, word2);
        code = static_cast<cmcIcfResult>(result);
        return result == 0;
    });
    file.SetMapRevCheck([](int mapRev) { return mapRev < 2; });
    const AddressRangeList ranges = indAddressRanges(repeaterRanges);
    read.result = file.ReadCloneFile(path, &ranges);
    if (read.result != cmcIcfResult::Ok)
        return read;
    const std::span<const std::uint8_t> record(scratch.Bytes(), indRepeaterRecordSize);
    read.import = indImportRepeaterRecord(document.Working(), document.Default(), site, record);
    if (read.import.imported)
        Static2Dynamic(document.Working(), false);
    return read;
}

cmcIcfResult indWriteRepeaterFile(const indDocument& document, const std::string& path, int site)
{
    cmcEeprom copy;
    copy.CopyFrom(document.Working());
    const indRepeaterRecord record = indBuildRepeaterRecord(document.Working(), site);
    copy.WriteBlock(0, record.data(), indRepeaterRecordSize);
    cmcIcfFile file;
    file.SetImage(copy);
    file.SetModelWords(indModelWord1, indModelWord2);
    file.SetComment("Repeater Data");
    file.SetMapRev(fileMapRev);
    return file.WriteCloneFile(path, indAddressRanges(repeaterRanges));
}
