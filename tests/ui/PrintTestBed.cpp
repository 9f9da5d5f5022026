/*
 * Builds the printing tests' surroundings: a table of the shipped overlay plus the print fixtures,
 * a shown owner window with a vertical layout, and the printing engine on both. Jobs come from
 * All, which fills the engine's list, or Current, which builds and shows one sheet in the owner.
 * Run then starts the job and drives its modal preview from a zero-delay timer, and Tick moves
 * virtual time on for the print-all task. The engine is destroyed before the owner window it was
 * made on.
 */
#include "PrintTestBed.h"

#include "cells/datCh.h"
#include "cells/datCounts.h"
#include "cells/datRecordKind.h"
#include "ui/cuiIcons.h"
#include "ui/cuiPreview.h"
#include "ui/cuiSheet.h"
#include "ui/cuiSheetFactory.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <fstream>

namespace {
// The sheet test bed's definitions followed by the print fixtures.
std::vector<std::string> definitionLines()
{
    // Only a trailing end marker is taken off; the print fixtures are appended after every shipped
    // record, replacing none, and the marker is put back last.
    std::vector<std::string> lines = UiTestBed::OverlayLines();
    if (!lines.empty() && lines.back() == "#End_Of_Ovl")
        lines.pop_back();
    std::ifstream in(std::string(UI_TEST_DATA) + "TestPrintSheets.ovl");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    lines.emplace_back("#End_Of_Ovl");
    return lines;
}

const cuiImageList& toolBarImages()
{
    // Made once, on first use, and shared by every bed.
    static const cuiImageList images = cuiIcons::ToolBarImages();
    return images;
}
} // namespace

PrintTestBed::PrintTestBed() : owner_(std::make_unique<QWidget>())
{
    (void)table.SetLines(definitionLines());
    auto* layout = new QVBoxLayout(owner_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    owner_->resize(800, 600);
    owner_->show();
    engine = std::make_unique<cuiPrinter>(owner_.get(), ui.host, table, nullptr, toolBarImages(), fontSize);
    ui.Settle();
}

PrintTestBed::~PrintTestBed()
{
    engine.reset();
    owner_.reset();
}

bool PrintTestBed::Run(const cuiPrinter::Job& job, bool print, const std::function<void(cuiPreview&)>& look)
{
    bool shown = false;
    QObject context; // a timer left over from a run without a preview dies with it
    // The timer fires once Print has opened the preview's modal loop; if Print returns without a
    // preview, the processEvents below fires it, Preview() is null and shown stays false.
    QTimer::singleShot(0, &context, [&] {
        cuiPreview* preview = engine->Preview();
        if (preview == nullptr)
            return;
        shown = true;
        QApplication::processEvents();
        if (look)
            look(*preview);
        // Either branch ends the preview's modal loop, so Print returns; a preview whose Print
        // button is disabled is closed instead.
        if (print && preview->PrintButton().isEnabled())
            preview->PrintButton().click();
        else
            preview->reject();
    });
    engine->Print(job);
    QApplication::processEvents();
    return shown;
}

cuiPrinter::Job PrintTestBed::All(const std::vector<std::string>& references)
{
    engine->List() = references;
    cuiPrinter::Job job;
    job.all = true;
    job.current = shown_;
    job.documentTitle = "Test.icf";
    return job;
}

cuiPrinter::Job PrintTestBed::Current(const std::string& reference)
{
    // The QPointer is null once the earlier sheet is gone, and deleting null does nothing, so only
    // a live previous sheet is removed.
    delete shown_.data();
    shown_ = cuiCreateSheet(owner_.get(), ui.host, table, reference, nullptr);
    owner_->layout()->addWidget(shown_);
    shown_->Build();
    shown_->show();
    ui.Settle();
    cuiPrinter::Job job;
    job.current = shown_;
    job.currentReference = reference;
    job.documentTitle = "Test.icf";
    return job;
}

void PrintTestBed::Tick(int ticks)
{
    // Each tick advances the virtual timers by one task period and then processes events so the
    // task's slot runs: Tick(2) moves two periods.
    for (int i = 0; i < ticks; ++i) {
        ui.timers.Advance(cuiPrinter::TaskPeriodMs);
        QApplication::processEvents();
    }
}

void PrintTestBed::SetTalkGroups(int n)
{
    cmcEeprom& image = ui.Image();
    datSetTalkGroupCount(image, n);
    for (int i = 0; i < n; ++i) {
        datCh group(image);
        group.decode(datKindTalkGroup, i);
        group.Set(datField::TgId, static_cast<std::uint32_t>(101 + i));
        group.encode(datKindTalkGroup, i);
    }
}

// Consecutive pages of one reference are counted together: pages of A, A, B give {A, 2}, {B, 1}.
std::vector<std::pair<std::string, int>> PrintTestBed::PagesPerSheet(const cuiPreview& preview)
{
    std::vector<std::pair<std::string, int>> sheets;
    for (const dst_Preview& page : preview.Pages()) {
        if (sheets.empty() || sheets.back().first != page.reference)
            sheets.emplace_back(page.reference, 0);
        ++sheets.back().second;
    }
    return sheets;
}
