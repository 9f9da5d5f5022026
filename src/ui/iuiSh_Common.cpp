#include "ui/iuiSh_Common.h"

#include "cells/CellHost.h"
#include "cells/indDocument.h"
#include "image/cmcEeprom.h"
#include "ui/iuiDirective.h"

#include <array>
#include <string_view>

namespace {

// Features this radio family does not have.
constexpr bool hasPmr = false;
constexpr bool hasMdc = false;
constexpr bool hasDataSignalling = false; // the branded data-signalling system
constexpr bool isMobile = false;
constexpr bool isHandheld = false; // as the settings pages see the model
constexpr bool hasP25 = false;
constexpr bool hasLtr = false;

// Bit 4 of this image byte marks the VADOR setup of model type 0.
constexpr int vadorPlace = 68430;
constexpr std::uint8_t vadorBit = 0x10;

enum class Rule { Pmr, Lmr, Mdc, Vuda, NotVuda, Mob, Handy, Repeater, P25, Vador, Analog, Ltr, Maker, Never };

struct Directive {
    std::string_view word;
    Rule rule;
};

// Matched by leading word in this order. No word here begins another one, so the order does
// not change which rule a directive finds.
constexpr std::array<Directive, 14> directives{{
    {"Only_Pmr", Rule::Pmr},
    {"Only_Lmr", Rule::Lmr},
    {"Only_MDC", Rule::Mdc},
    {"Only_VUDA", Rule::Vuda},
    {"Only_notVUDA", Rule::NotVuda},
    {"Only_Mob", Rule::Mob},
    {"Only_Handy", Rule::Handy},
    {"Only_Repeater", Rule::Repeater},
    {"Only_P25", Rule::P25},
    {"Only_VADOR", Rule::Vador},
    {"Only_Analog", Rule::Analog},
    {"Only_Ltr", Rule::Ltr},
    {"Only_Maker", Rule::Maker},
    {"Never", Rule::Never},
}};

} // namespace

std::optional<bool> iuiSh_Common::keeps(const std::string& directive)
{
    for (const Directive& d : directives) {
        if (!iuiDirective::Is(directive, d.word))
            continue;
        const bool typeZero = Host().MenuState().modelVariant == 0;
        switch (d.rule) {
        case Rule::Pmr:
            return hasPmr;
        case Rule::Lmr:
        case Rule::Repeater:
            return typeZero;
        case Rule::Mdc:
            return hasMdc;
        case Rule::Vuda:
            return hasDataSignalling;
        case Rule::NotVuda:
            return !hasDataSignalling;
        case Rule::Mob:
            return isMobile;
        case Rule::Handy:
            return isHandheld;
        case Rule::P25:
            return hasP25;
        case Rule::Vador:
            return typeZero && (Host().Document().Working().GetByte(vadorPlace) & vadorBit) != 0;
        case Rule::Analog:
            return !hasP25;
        case Rule::Ltr:
            return hasLtr;
        case Rule::Maker:
            return Host().MakerMode();
        case Rule::Never:
            return false;
        }
    }
    return std::nullopt;
}

void iuiSh_Common::ApplyDirective(const std::string& directive, ScanState& scan)
{
    if (const std::optional<bool> kept = keeps(directive)) {
        if (!*kept)
            scan.skip = iuiDirective::SkipCount(directive);
        return;
    }
    cuiSheet::ApplyDirective(directive, scan);
}
