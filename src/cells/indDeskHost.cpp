/*
 * Implements the windowless cell host: each popup request is copied into an indDeskPopup and
 * queued until the caller takes it, and message boxes are collected by a scripted responder. The
 * standalone scope builds a Surroundings object that installs its own event manager and record
 * service for the host's lifetime and restores the previous event manager when destroyed. The
 * embedded scope builds nothing, so TakeRefusals then has no boxes to report. TakePopup and
 * TakeRefusals both empty their queues, so each assignment sees only what its own runs produced.
 */
#include "cells/indDeskHost.h"

#include "base/cmcEvMan.h"
#include "base/cmcScriptedResponder.h"
#include "cells/datRecordService.h"
#include "cells/indDocument.h"

// Installed for the host's lifetime, the previous ones restored after it.
struct indDeskHost::Surroundings {
    // Members are built in declaration order, so events exists before cmcSetEvMan installs it, and
    // the service is built on that event manager.
    explicit Surroundings(indDocument& document)
        : previousEvents(cmcSetEvMan(&events)),
          service(std::make_unique<datRecordService>(events, document.Working(), document.Default()))
    {
    }
    ~Surroundings()
    {
        // The service goes first, while its event manager is still installed, and only then is the
        // previous one put back.
        service.reset();
        cmcSetEvMan(previousEvents);
    }
    Surroundings(const Surroundings&) = delete;
    Surroundings& operator=(const Surroundings&) = delete;

    cmcEvMan events;
    cmcEvMan* previousEvents;
    std::unique_ptr<datRecordService> service;
    // Answers every box with its first button (OK, Yes) and keeps it.
    cmcScriptedResponder answers;
};

indDeskHost::indDeskHost(indDocument& document, indDeskScope scope)
    : document_(document),
      surroundings_(scope == indDeskScope::Standalone ? std::make_unique<Surroundings>(document) : nullptr)
{
}

// ownDocument_ is declared before document_, so the document exists before the reference binds to
// it; the order of those two members must not change.
indDeskHost::indDeskHost(indDeskScope scope)
    : ownDocument_(std::make_unique<indDocument>()), document_(*ownDocument_),
      surroundings_(scope == indDeskScope::Standalone ? std::make_unique<Surroundings>(document_) : nullptr)
{
}

indDeskHost::~indDeskHost() = default;

void indDeskHost::record(const cmcCellCapsule& opener, indDeskPopup popup)
{
    // A capsule without a cell leaves the opener as clNoLogic and 0.
    if (opener.cell) {
        popup.openerLogic = opener.cell->logic;
        popup.openerArg = opener.cell->arg;
    }
    popups_.push_back(std::move(popup));
}

namespace {
indDeskPopup SelectionPopup(indDeskPopup::Kind kind, const std::string& listName, int flexCode,
                            int currentValue)
{
    indDeskPopup popup;
    popup.kind = kind;
    popup.list = listName;
    popup.flex = flexCode;
    popup.current = currentValue;
    return popup;
}
} // namespace

void indDeskHost::OpenSelectionPopup(const cmcCellCapsule& opener, const std::string& listName, int flexCode,
                                     int currentValue)
{
    record(opener, SelectionPopup(indDeskPopup::Kind::Selection, listName, flexCode, currentValue));
}

void indDeskHost::OpenModelSelectionPopup(const cmcCellCapsule& opener, const std::string& listName,
                                          int flexCode, int currentValue, const std::string& title)
{
    indDeskPopup popup = SelectionPopup(indDeskPopup::Kind::ModelSelection, listName, flexCode, currentValue);
    popup.title = title;
    record(opener, std::move(popup));
}

void indDeskHost::OpenBitFieldPopup(const cmcCellCapsule& opener, unsigned bits, int first, int last,
                                    int labelStyle)
{
    indDeskPopup popup;
    popup.kind = indDeskPopup::Kind::BitField;
    popup.current = static_cast<int>(bits);
    popup.first = first;
    popup.last = last;
    popup.labelStyle = labelStyle;
    record(opener, std::move(popup));
}

void indDeskHost::OpenTextPopup(const cmcCellCapsule& opener, const std::string& escapedText, int maxLength)
{
    indDeskPopup popup;
    popup.kind = indDeskPopup::Kind::Text;
    popup.text = escapedText;
    popup.maxLength = maxLength;
    record(opener, std::move(popup));
}

void indDeskHost::OpenCharacterEditor(const cmcCellCapsule& opener, const std::string& bits, int width,
                                      int height)
{
    indDeskPopup popup;
    popup.kind = indDeskPopup::Kind::CharacterEditor;
    popup.text = bits;
    popup.width = width;
    popup.height = height;
    record(opener, std::move(popup));
}

const indDeskPopup& indDeskHost::LastPopup() const
{
    // A static empty popup lets the method return a reference even when nothing was asked for.
    static const indDeskPopup none;
    return popups_.empty() ? none : popups_.back();
}

indDeskPopup indDeskHost::TakePopup()
{
    // Copies the popup before clearing, because LastPopup returns a reference into popups_ that
    // clear would leave dangling.
    indDeskPopup taken = LastPopup();
    popups_.clear();
    return taken;
}

std::vector<std::string> indDeskHost::TakeRefusals()
{
    std::vector<std::string> taken;
    if (!surroundings_)
        return taken;
    // Only boxes with an OK button alone count; confirmations answered by the responder are
    // dropped, and ClearBoxes below forgets them too.
    for (const cmcMessage& box : surroundings_->answers.Boxes())
        if (box.buttons == cmcMbButtons::Ok)
            taken.push_back(box.text);
    surroundings_->answers.ClearBoxes();
    return taken;
}
