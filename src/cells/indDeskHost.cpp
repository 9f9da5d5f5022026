#include "cells/indDeskHost.h"

#include "cells/indDocument.h"

indDeskHost::indDeskHost(indDocument& document)
    : document_(document), previousEvents_(cmcSetEvMan(&events_)),
      service_(std::make_unique<datRecordService>(events_, document.Working(), document.Default())),
      previousResponder_(cmcSetMessageResponder(&responder_))
{
}

indDeskHost::~indDeskHost()
{
    cmcSetMessageResponder(previousResponder_);
    service_.reset();
    cmcSetEvMan(previousEvents_);
}

void indDeskHost::OpenSelectionPopup(const cmcCellCapsule&, const std::string& listName, int flexCode,
                                     int currentValue)
{
    popup_ = {indDeskPopup::Kind::Selection, listName, flexCode, currentValue};
}

void indDeskHost::OpenModelSelectionPopup(const cmcCellCapsule&, const std::string& listName, int flexCode,
                                          int currentValue, const std::string&)
{
    popup_ = {indDeskPopup::Kind::ModelSelection, listName, flexCode, currentValue};
}

void indDeskHost::OpenBitFieldPopup(const cmcCellCapsule&, unsigned bits, int first, int last, int)
{
    popup_ = {indDeskPopup::Kind::BitField, {}, 0, static_cast<int>(bits), first, last};
}

void indDeskHost::OpenTextPopup(const cmcCellCapsule&, const std::string&, int)
{
    popup_ = {};
    popup_.kind = indDeskPopup::Kind::Text;
}

void indDeskHost::OpenCharacterEditor(const cmcCellCapsule&, const std::string&, int width, int height)
{
    popup_ = {};
    popup_.kind = indDeskPopup::Kind::CharacterEditor;
    popup_.width = width;
    popup_.height = height;
}

indDeskPopup indDeskHost::TakePopup()
{
    indDeskPopup taken = popup_;
    popup_ = {};
    return taken;
}

std::vector<std::string> indDeskHost::TakeRefusals()
{
    std::vector<std::string> taken;
    taken.swap(responder_.refusals);
    return taken;
}

cmcMbResult indDeskHost::Responder::Respond(const cmcMessage& message)
{
    if (message.buttons == cmcMbButtons::Ok)
        refusals.push_back(message.text);
    return cmcFirstButton(message.buttons);
}
