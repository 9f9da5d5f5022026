#include "base/cmcFileDialog.h"

#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"

namespace {
cmcFileChooser* currentChooser = nullptr;
} // namespace

cmcFileChooser* cmcSetFileChooser(cmcFileChooser* chooser)
{
    cmcFileChooser* previous = currentChooser;
    currentChooser = chooser;
    return previous;
}

std::optional<std::string> cmcFileDialog(const cmcFileDialogRequest& request)
{
    if (!currentChooser)
        return std::nullopt;
    return currentChooser->Choose(request);
}

cmcScriptedFileChooser::cmcScriptedFileChooser() : previous_(cmcSetFileChooser(this)) {}

cmcScriptedFileChooser::~cmcScriptedFileChooser() { cmcSetFileChooser(previous_); }

std::optional<std::string> cmcScriptedFileChooser::Choose(const cmcFileDialogRequest& request)
{
    // The request is recorded before the queue is checked, so tests see every request, including
    // ones that ran out of answers.
    requests_.push_back(request);
    if (answers_.empty())
        return std::nullopt;
    // A queued nullopt is passed on as a cancel, just like an empty queue.
    std::optional<std::string> answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

cmcFileDialogRequest cmcFileDialogFor(const char* typesKey, bool save, std::string folder,
                                      std::string fileName)
{
    cmcFileDialogRequest request;
    request.save = save;
    request.defaultExt = MainText().GetEntry(typesKey, 0);
    request.filter = MainText().GetEntry(typesKey, 1);
    request.folder = std::move(folder);
    request.fileName = std::move(fileName);
    return request;
}
