#pragma once
// The settings pages whose rows depend on the model's features. Besides the directives of
// every sheet it knows the model directives ("Only_Lmr", "Only_VADOR", "Only_Maker", ...):
// a directive whose condition fails skips the lines its number names; one whose condition
// holds does nothing. This class sees the model as neither a mobile nor a handheld, so both
// "Only_Mob" and "Only_Handy" blocks are dropped here (a plain sheet keeps "Only_Handy").
#include "ui/cuiSheet.h"

#include <optional>

class iuiSh_Common : public cuiSheet {
    Q_OBJECT
public:
    using cuiSheet::cuiSheet;

protected:
    void ApplyDirective(const std::string& directive, ScanState& scan) override;

private:
    // Whether the lines after a model directive are kept; none for a directive that is not
    // a model directive.
    [[nodiscard]] std::optional<bool> keeps(const std::string& directive);
};
