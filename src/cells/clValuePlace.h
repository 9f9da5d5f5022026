#pragma once
// Where the value of a row lies for the cell of one run, found from the row's base: the
// element of an image place that the cell's argument selects, or the field of the record
// the argument selects. The value-row runner reads and writes through it, so the codecs
// need not know the base.
#include "cells/clRun.h"
#include "cells/cmcCodecs.h"
#include "cells/datSettingsMap.h"
#include "cells/datValueRow.h"

#include <cstdint>
#include <string>

class clValuePlace {
public:
    clValuePlace(clRun& run, const datBoundValue& row, datValueCodec codec);

    // Prepares the cell; false when it shows no value: a blank record row (empty), a record
    // the argument does not name ("error"), a field that does not apply ("----").
    [[nodiscard]] bool Bind();
    // The value as the codec sees it.
    [[nodiscard]] std::int64_t Read() const;
    // The range the codec offers now.
    [[nodiscard]] datSetRange Range() const;
    // The bytes of a text field, and writing them back padded with pad.
    [[nodiscard]] std::string ReadText() const;
    void WriteText(const std::string& bytes, char pad);
    // How the choice codecs treat a cell opened from a foreign source.
    [[nodiscard]] cmcForeignSource Foreign() const;
    // Writes a change back as the row's rules say (texts are written by their codec),
    // collects the repaint flags and marks the cell. stored and range are as read before
    // the edit.
    void Commit(bool changed, int value, std::int64_t stored, const datSetRange& range);

private:
    void write(int value, bool text);

    clRun& run_;
    const datBoundValue& row_;
    datValueCodec codec_;
    int element_ = 0; // image base: the array element the argument selects
};
