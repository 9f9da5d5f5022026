#pragma once
// Open and save dialogs of the window system (QFileDialog), owned by the main window.
// Installs itself as the file chooser for its lifetime.
#include "base/cmcFileDialog.h"

#include <QString>

class cmcQtFileChooser final : public cmcFileChooser {
public:
    cmcQtFileChooser();
    ~cmcQtFileChooser() override;
    cmcQtFileChooser(const cmcQtFileChooser&) = delete;
    cmcQtFileChooser& operator=(const cmcQtFileChooser&) = delete;

    std::optional<std::string> Choose(const cmcFileDialogRequest& request) override;

    // "label|pattern|label|pattern" as a Qt name filter ("label;;label"; a label without its
    // pattern in brackets gets it appended).
    [[nodiscard]] static QString NameFilters(const std::string& filter);

private:
    cmcFileChooser* previous_;
};
