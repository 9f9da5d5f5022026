#include "cells/clValuePlace.h"

#include "base/cmcFatal.h"
#include "base/cmcText.h"
#include "cells/clFieldRow.h"
#include "cells/datCh.h"
#include "image/cmcEeprom.h"

namespace {

// The element the cell's argument selects. A value at a single place ignores the argument;
// an array element the table does not have is a fault of the sheet definition.
int elementOf(const clRun& run, const datBoundValue& row)
{
    if (row.array == datSetArray::None)
        return 0;
    const int n = run.Arg();
    if (n < 0 || n >= datSettingElements(row))
        cmcFatalStop(Format("Cannot use the argument %d with the cell.\n'%s'", n,
                            std::string(clLogicName(run.Cell().logic)).c_str()));
    return n;
}

// The codecs that offer a range: a value the radio holds outside it is suspicious.
bool rangedCodec(datValueCodec codec)
{
    switch (codec) {
    case datValueCodec::Number:
    case datValueCodec::PaddedNumber:
    case datValueCodec::Fixed:
    case datValueCodec::Seconds:
    case datValueCodec::MinSec:
    case datValueCodec::HexDigit:
        return true;
    default:
        return false;
    }
}

int kindOf(const datBoundValue& row)
{
    return datFieldOf(row.field).kind;
}

} // namespace

clValuePlace::clValuePlace(clRun& run, const datBoundValue& row, datValueCodec codec)
    : run_(run), row_(row), codec_(codec)
{
}

bool clValuePlace::Bind()
{
    if (row_.base == datRowBase::Record)
        return clShowsField(run_, kindOf(row_), row_.when, row_.bank);
    element_ = elementOf(run_, row_);
    if (datSettingGrey(run_.Image(), row_))
        run_.capsule.fontColour = clSilverColour;
    return true;
}

std::int64_t clValuePlace::Read() const
{
    if (row_.base == datRowBase::Image)
        return datReadSetting(run_.Image(), row_, element_);
    return clReadField(run_.record, row_);
}

datSetRange clValuePlace::Range() const
{
    return datSettingRange(run_.Image(), row_);
}

std::string clValuePlace::ReadText() const
{
    if (row_.base == datRowBase::Record)
        return run_.record.Text(row_.field);
    const cmcEeprom& image = run_.Image();
    const int place = datSettingPlace(row_, 0, element_);
    std::string s(static_cast<std::size_t>(row_.length), '\0');
    for (int i = 0; i < row_.length; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>(image.GetByte(place + i));
    return s;
}

void clValuePlace::WriteText(const std::string& bytes, char pad)
{
    if (row_.base == datRowBase::Record) {
        run_.record.SetText(row_.field, bytes, pad);
        return;
    }
    cmcEeprom& image = run_.Image();
    const int place = datSettingPlace(row_, 0, element_);
    for (int i = 0; i < row_.length; ++i) {
        const auto k = static_cast<std::size_t>(i);
        image.SetByte(place + i, static_cast<std::uint8_t>(k < bytes.size() ? bytes[k] : pad));
    }
}

cmcForeignSource clValuePlace::Foreign() const
{
    return row_.base == datRowBase::Record ? clForeignRule(kindOf(row_)) : cmcForeignSource::Blank;
}

void clValuePlace::Commit(bool changed, int value, std::int64_t stored, const datSetRange& range)
{
    const bool text = datIsTextCodec(codec_);
    if (row_.listErrorIsError && !text)
        clMarkListError(run_);
    if (changed && (row_.commitSameValue || text ||
                    static_cast<std::uint32_t>(value) != static_cast<std::uint32_t>(stored)))
        write(value, text);
    if (row_.repaintAll)
        run_.flags |= cmcRepaint::All;
    // A number the radio holds outside the range the cell offers is suspicious.
    if (row_.warnOutsideRange && rangedCodec(codec_) && (value < range.lo || value > range.hi))
        run_.capsule.SetWarning();
}

// A setting's change repaints every cell too when others are drawn from it; a record field's
// change is stored with its record.
void clValuePlace::write(int value, bool text)
{
    if (row_.base == datRowBase::Image) {
        if (!text)
            datWriteSetting(run_.Image(), row_, element_, value);
        if (datOthersDependOn(row_))
            run_.flags |= cmcRepaint::All;
    } else {
        if (!text)
            clWriteField(run_.record, row_, static_cast<std::uint32_t>(value));
        run_.record.store();
    }
    run_.flags |= row_.repaint;
}
