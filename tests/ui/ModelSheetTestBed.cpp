/*
 * Gives the model sheet tests a definition table that merges fixture records into the shipped
 * overlay, and a window in which one sheet at a time is built and shown. Records are keyed by
 * their '#' header lines: a shipped record whose header also heads a fixture record is dropped
 * with its body, and the fixtures plus a fresh end marker follow the rest. The constructor fills
 * the table before any sheet can be opened, and each Open discards the previous window first.
 */
#include "ModelSheetTestBed.h"

#include "cells/datCh.h"
#include "cells/datCounts.h"
#include "cells/datRecordKind.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheetFactory.h"

#include <QApplication>
#include <QVBoxLayout>

#include <fstream>
#include <set>

namespace {
// Reads the fixture overlay, dropping a trailing carriage return so lines from a CRLF file compare
// equal to shipped ones; a missing file gives an empty list and so replaces nothing.
std::vector<std::string> fixtureLines()
{
    std::vector<std::string> lines;
    std::ifstream in(std::string(UI_TEST_DATA) + "TestModelSheets.ovl");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The sheet test bed's overlay without the records the fixtures replace, then the fixtures.
std::vector<std::string> definitionLines()
{
    const std::vector<std::string> fixture = fixtureLines();
    std::set<std::string> replaced;
    for (const std::string& line : fixture) {
        if (line.size() > 1 && line[0] == '#')
            replaced.insert(line);
    }
    std::vector<std::string> lines;
    bool skipping = false;
    // The skip flag changes only at header lines, so a replaced record loses every line down to
    // the next header. Example: shipped "#A", "a1", "#B", "b1" against a fixture header "#A" keeps
    // "#B", "b1".
    for (const std::string& line : UiTestBed::OverlayLines()) {
        if (line == "#End_Of_Ovl")
            break;
        if (!line.empty() && line[0] == '#')
            skipping = replaced.count(line) != 0;
        if (!skipping)
            lines.push_back(line);
    }
    lines.insert(lines.end(), fixture.begin(), fixture.end());
    lines.push_back("#End_Of_Ovl");
    return lines;
}
} // namespace

CellMenuState ModelSheetHost::MenuState() const
{
    CellMenuState state = cuiCellHost::MenuState();
    state.modelVariant = modelVariant;
    return state;
}

ModelSheetTestBed::ModelSheetTestBed() : host(ui.document, 100)
{
    (void)table.SetLines(definitionLines());
}

ModelSheetTestBed::~ModelSheetTestBed()
{
    // Runs before the members are destroyed, so the shown sheet goes while ui, table and host
    // still exist.
    window_.reset();
}

cuiSheet& ModelSheetTestBed::Open(const std::string& reference,
                                  const std::function<void(cuiSheet&)>& configure)
{
    return OpenMade([&](QWidget& parent) {
        cuiSheet* sheet = cuiCreateSheet(&parent, host, table, reference, nullptr);
        if (configure)
            configure(*sheet);
        return sheet;
    });
}

cuiSheet& ModelSheetTestBed::OpenMade(const std::function<cuiSheet*(QWidget& parent)>& make)
{
    window_.reset();
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    cuiSheet* sheet = make(*window_);
    layout->addWidget(sheet);
    window_->resize(900, 600);
    window_->show();
    sheet->Build();
    window_->activateWindow();
    QApplication::setActiveWindow(window_.get());
    sheet->Grid().setFocus();
    Settle();
    return *sheet;
}

// For n = 3 the count is set to 3 first, then records 0, 1 and 2 are decoded, given IDs 101, 102
// and 103, and encoded back.
void ModelSheetTestBed::SetTalkGroups(int n)
{
    cmcEeprom& image = Image();
    datSetTalkGroupCount(image, n);
    for (int i = 0; i < n; ++i) {
        datCh tg(image);
        tg.decode(datKindTalkGroup, i);
        tg.Set(datField::TgId, static_cast<std::uint32_t>(101 + i));
        tg.encode(datKindTalkGroup, i);
    }
}
