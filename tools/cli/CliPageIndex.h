#pragma once
// Where a cell is shown: the first page of the navigation tree that holds a cell of a given
// logic, and the label on that cell's row. The pages are laid out by the sheets themselves
// on the document's image, first as a dealer sees them and then, for cells found only
// there, in the maker's view. Needs the application object (CliScreen).
#include <map>
#include <string>
#include <utility>

class cmcGTex;
class cuiSheet;
class indDocument;

class CliPageIndex {
public:
    struct Place {
        std::string page;  // the caption of the page's tree node
        std::string label; // the drawn text of the first cell left of it without a logic
    };

    CliPageIndex(indDocument& document, cmcGTex& overlay);

    // The place of the cell (logic, arg); with anyArg, of any cell of the logic when none has
    // that argument. None when no page holds it.
    [[nodiscard]] const Place* Find(int logic, int arg, bool anyArg) const;

    // Whether the overlay holds the three records of the page a sheet reference names.
    [[nodiscard]] static bool HasPage(cmcGTex& overlay, const std::string& reference);

private:
    void readPages(indDocument& document, cmcGTex& overlay, bool maker);
    static std::string labelOf(cuiSheet& sheet, int col, int row);

    std::map<std::pair<int, int>, Place> byCell_;
    std::map<int, Place> byLogic_;
};
