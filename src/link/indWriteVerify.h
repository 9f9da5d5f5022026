#pragma once
// The read-back check of a write: which addresses of the written ranges the radio holds
// differently from the bytes sent, and how a message names them (compact ranges, the first
// few only).
#include "image/AddressRange.h"

#include <span>
#include <string>
#include <vector>

class cmcEeprom;

// The addresses of ranges whose bytes differ between written and readBack, joined into
// ranges in address order.
[[nodiscard]] std::vector<AddressRange> indDifferingRanges(const cmcEeprom& written, const cmcEeprom& readBack,
                                                           const AddressRangeList& ranges);

// "02A0, 1000-100F, ..." in upper-case hexadecimal: the first shown ranges, then more (a
// text with one "%s" for the number of ranges left out) when there are more.
[[nodiscard]] std::string indRangesText(std::span<const AddressRange> ranges, std::size_t shown,
                                        const std::string& more);
