#pragma once
// The navigation tree of the main window, as the tool lists it: the nodes of GI_Tree_Main in
// list order, with the bank branch the main window hangs under the memory-channel node, and
// without the flagged nodes (maker and adjustment nodes) unless the maker's view is asked for.
#include <string>
#include <vector>

class cmcGTex;

class CliTree {
public:
    struct Node {
        int depth = 0;         // 0 for a top-level node
        std::string caption;   // the node's display text
        std::string reference; // the sheet reference a CallSheet node opens; "" otherwise
    };

    // Parents come before their children.
    [[nodiscard]] static std::vector<Node> Read(cmcGTex& overlay, bool maker);
};
