#pragma once
// The one file-dialog helper. Every open and save dialog of the program goes through
// cmcFileDialog; what answers it is the installed chooser: the window system's dialogs in
// the program, a scripted chooser in tests. Without a chooser every dialog is cancelled.
#include <deque>
#include <optional>
#include <string>
#include <vector>

struct cmcFileDialogRequest {
    bool save = false;        // a save dialog (asks before overwriting), else an open dialog
    std::string defaultExt;   // added to a typed name without extension ("icf")
    std::string filter;       // pairs "label|pattern|label|pattern"
    std::string folder;       // where the dialog opens
    std::string fileName;     // the name proposed (save dialogs)
};

class cmcFileChooser {
public:
    virtual ~cmcFileChooser() = default;
    // The chosen path, none when the user cancelled.
    virtual std::optional<std::string> Choose(const cmcFileDialogRequest& request) = 0;
};

// A request for files of the types an overlay entry names: line 0 the extension added to a
// typed name, line 1 the filter.
[[nodiscard]] cmcFileDialogRequest cmcFileDialogFor(const char* typesKey, bool save, std::string folder,
                                                    std::string fileName = {});

// Installs the chooser (not owned) and returns the previous one.
cmcFileChooser* cmcSetFileChooser(cmcFileChooser* chooser);
[[nodiscard]] std::optional<std::string> cmcFileDialog(const cmcFileDialogRequest& request);

// A chooser for tests: answers with the queued paths in order (none: cancelled) and records
// every request. Installs itself for its lifetime.
class cmcScriptedFileChooser final : public cmcFileChooser {
public:
    cmcScriptedFileChooser();
    ~cmcScriptedFileChooser() override;
    cmcScriptedFileChooser(const cmcScriptedFileChooser&) = delete;
    cmcScriptedFileChooser& operator=(const cmcScriptedFileChooser&) = delete;

    void Queue(std::optional<std::string> path) { answers_.push_back(std::move(path)); }
    [[nodiscard]] const std::vector<cmcFileDialogRequest>& Requests() const { return requests_; }

    std::optional<std::string> Choose(const cmcFileDialogRequest& request) override;

private:
    std::deque<std::optional<std::string>> answers_;
    std::vector<cmcFileDialogRequest> requests_;
    cmcFileChooser* previous_;
};
