#pragma once
// The remembered placement of a model window (left, top, size, maximised), and the hooks
// through which a window finds and stores it under its sheet name: the edit-window position
// records live with the program's settings, which the windows do not know.
#include <functional>
#include <optional>
#include <string>

struct cuiWindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximised = false;
};

struct cuiPlacementHooks {
    // The remembered placement of a window name, none when there is none.
    std::function<std::optional<cuiWindowPlacement>(const std::string& name)> find;
    std::function<void(const std::string& name, const cuiWindowPlacement& placement)> store;
};
