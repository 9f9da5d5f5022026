#pragma once
// The print-all list of the main window, without the main window: the navigation tree is
// built by the program's own tree class and shaped as the main window shows it to a dealer
// (the maker's and adjustment nodes left out, the bank branch under the memory-channel
// node), and the printing engine reads its list from that tree. Needs the application
// object (CliScreen).
#include <string>
#include <vector>

class CellHost;
class cmcGTex;

class CliPrintList {
public:
    struct List {
        std::vector<std::string> references; // in print order
        bool multiTables = false;            // the list holds the sixteen multi-table sheets
    };

    [[nodiscard]] static List All(CellHost& host, cmcGTex& overlay);
};
