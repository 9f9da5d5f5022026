/*
 * Parses a comma-separated text into cmcSerialSettings, taking baud, parity, data bits and stop
 * bits from fields 0 to 3.
 */
#include "link/cmcSerialSettings.h"

#include "base/cmcText.h"

#include <algorithm>

cmcSerialSettings ParseSerialSettings(std::string_view text)
{
    cmcSerialSettings s;
    const auto baud = FieldOf(text, ',', 0);
    const auto parity = FieldOf(text, ',', 1);
    const auto data = FieldOf(text, ',', 2);
    const auto stop = FieldOf(text, ',', 3);
    // The settings are complete only when all four fields are present; the missing fields still
    // get values.
    s.complete = baud && parity && data && stop;

    s.baud = LeadingNumber(baud.value_or(""));
    const std::string parityText = TrimBlanks(parity.value_or(""));
    const char letter = parityText.empty() ? '\0' : parityText.front();
    // Checks parity only when the first parity letter is M or O in either case.
    s.parityCheck = letter == 'M' || letter == 'm' || letter == 'O' || letter == 'o';
    // Clamps the data bits to 4..8, so "9" becomes 8.
    s.dataBits = std::clamp(LeadingNumber(data.value_or("")), 4, 8);
    const std::string stopText = TrimBlanks(stop.value_or(""));
    // Any stop text other than "1.5" or "2" means one stop bit.
    s.stopBits = stopText == "1.5" ? cmcStopBits::OneAndHalf
                 : stopText == "2" ? cmcStopBits::Two
                                   : cmcStopBits::One;
    return s;
}
