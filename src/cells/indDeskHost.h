#pragma once
// A cell host without windows, for work on a document that no window shows (the
// command-line tool, a list import on a scratch copy, the cell tests): every popup a cell
// asks for is only noted, so the caller can answer it as a user would; clipboard texts and
// help requests are noted too.
//
// A standalone host also sets up what a cell run needs around it, for its lifetime: an event
// manager with the record-table service, so cells that add channels, repeaters and ID-list
// entries do it as in the program, and message-box answers (the first button: OK, Yes), so
// confirmations proceed and refusals can be reported. An embedded host leaves the event
// manager and the message answers to its caller.
#include "cells/CellHost.h"
#include "cells/clLogic.h"

#include <memory>
#include <string>
#include <vector>

// A popup a run asked for.
struct indDeskPopup {
    enum class Kind { None, Selection, ModelSelection, BitField, Text, CharacterEditor };
    Kind kind = Kind::None;
    int openerLogic = clNoLogic; // the opening cell
    int openerArg = 0;
    std::string list;  // selection lists
    int flex = 0;      // Flex code of the result
    int current = 0;   // current value (selection), bit set (bit field)
    std::string title; // model selection popup
    std::string text;  // text popup: the escaped text; character editor: the '0'/'1' dots
    int first = 0;     // bit field: positions first..last and the label style
    int last = 0;
    int labelStyle = 0;
    int maxLength = 0; // text popup
    int width = 0;     // character editor
    int height = 0;
};

enum class indDeskScope { Standalone, Embedded };

class indDeskHost : public CellHost {
public:
    explicit indDeskHost(indDocument& document, indDeskScope scope = indDeskScope::Standalone);
    // A host on an empty document of its own.
    explicit indDeskHost(indDeskScope scope);
    ~indDeskHost() override;
    indDeskHost(const indDeskHost&) = delete;
    indDeskHost& operator=(const indDeskHost&) = delete;

    indDocument& Document() override { return document_; }
    [[nodiscard]] int CurrentBank() const override { return currentBank_; }
    void SetCurrentBank(int bank) { currentBank_ = bank; }
    [[nodiscard]] bool MakerMode() const override { return makerMode_; }
    // The maker's view: sheets keep their maker-only rows.
    void SetMakerMode(bool on) { makerMode_ = on; }
    void OpenSelectionPopup(const cmcCellCapsule& opener, const std::string& listName, int flexCode,
                            int currentValue) override;
    void OpenModelSelectionPopup(const cmcCellCapsule& opener, const std::string& listName, int flexCode,
                                 int currentValue, const std::string& title) override;
    void OpenBitFieldPopup(const cmcCellCapsule& opener, unsigned bits, int first, int last,
                           int labelStyle) override;
    void OpenTextPopup(const cmcCellCapsule& opener, const std::string& escapedText, int maxLength) override;
    void OpenCharacterEditor(const cmcCellCapsule& opener, const std::string& bits, int width,
                             int height) override;
    void SetClipboardText(const std::string& text) override { clipboardText_ = text; }
    void OpenHelp(const std::string& topic) override { helpTopics_.push_back(topic); }

    // The popups asked for since the last TakePopup, oldest first.
    [[nodiscard]] const std::vector<indDeskPopup>& Popups() const { return popups_; }
    // The popup asked for last (Kind::None when none).
    [[nodiscard]] const indDeskPopup& LastPopup() const;
    // The popup asked for last (Kind::None when none); all are forgotten.
    indDeskPopup TakePopup();
    // The text last put on the clipboard.
    [[nodiscard]] const std::string& ClipboardText() const { return clipboardText_; }
    // The help topics asked for, oldest first.
    [[nodiscard]] const std::vector<std::string>& HelpTopics() const { return helpTopics_; }
    // The texts of the message boxes with an OK button alone (refusals and errors) shown
    // since the last call, forgotten; always none for an embedded host.
    std::vector<std::string> TakeRefusals();

private:
    struct Surroundings;
    void record(const cmcCellCapsule& opener, indDeskPopup popup);

    std::unique_ptr<indDocument> ownDocument_;
    indDocument& document_;
    std::unique_ptr<Surroundings> surroundings_;
    std::vector<indDeskPopup> popups_;
    std::string clipboardText_;
    std::vector<std::string> helpTopics_;
    int currentBank_ = 0;
    bool makerMode_ = false;
};
