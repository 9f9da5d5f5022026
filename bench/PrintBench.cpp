// Printing a full image: every page of a print-all, as the main window lists it from its
// tree (the model's tree of the shipped overlay: pages the overlay lacks are left out, the
// multi-table node gives its sixteen tables), on an A4 page at 600 dpi with 10 mm margins.
// The image holds 32 channels in bank 0, 500 individual IDs and 500 talk groups.
//   paginate: each sheet built for the printer and cut into pages (the preview's count);
//   paper:    each sheet laid out again, every page fitted (the font made smaller where a
//             page does not fit) and drawn, frame and cells, into a PDF file.
// Items processed are pages; the counters say how many sheets and pages one run holds and
// how many tree pages the overlay does not have yet.
#include "../tests/cells/RecordTestImage.h"

#include "app/cuiMainForm.h"
#include "app/indMain.h"
#include "app/iuiMainCellHost.h"
#include "base/cmcEvMan.h"
#include "base/cmcGTex.h"
#include "base/cmcHelpGTex.h"
#include "base/cmcManualTimers.h"
#include "base/cmcMemorySettingsStore.h"
#include "base/cmcScriptedResponder.h"
#include "base/cmcTextTables.h"
#include "cells/datCounts.h"
#include "cells/datMemoryMap.h"
#include "link/cmcMemoryLink.h"
#include "platform/cmcQtPrinter.h"
#include "ui/cuiPrintPage.h"
#include "ui/cuiPrintState.h"
#include "ui/cuiPrinter.h"
#include "ui/cuiSheetRef.h"
#include "ui/iuiTree.h"

#include <QApplication>
#include <QDir>
#include <QPageSize>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

void application()
{
    static int argc = 1;
    static char name[] = "torvane_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
}

int treePages(const iuiTree& tree)
{
    int pages = 0;
    std::vector<QTreeWidgetItem*> pending;
    for (int i = 0; i < tree.View()->topLevelItemCount(); ++i)
        pending.push_back(tree.View()->topLevelItem(i));
    while (!pending.empty()) {
        QTreeWidgetItem* node = pending.back();
        pending.pop_back();
        const cmcCellObj* cell = tree.CellOf(node);
        if (cell != nullptr && cell->argText && !cell->argText->empty())
            ++pages;
        for (int i = 0; i < node->childCount(); ++i)
            pending.push_back(node->child(i));
    }
    return pages;
}

// The main window of the program on the shipped files, with a full image.
struct Session {
    Session() : previousEvents(cmcSetEvMan(&events))
    {
        application();
        languages.SetFile(folder + "RB8826T.OVL");
        main.SetFile(folder + "RB8826E.OVL");
        help.SetFile(folder + "RB8826H.OVL");
        cmcSetTextTables(&main, &languages, &help);
        model = std::make_unique<indMain>(env, folder, link.Factory());
        form = std::make_unique<cuiMainForm>(*model);
        form->show();
        QApplication::processEvents();

        cmcEeprom& image = model->Document().Working();
        datSetChannelCount(image, 0, datMaxChannels);
        for (int slot = 0; slot < datMaxChannels; ++slot)
            ProgramChannel(image, slot, 150'000'000u + 12'500u * static_cast<std::uint32_t>(slot), "CHANNEL");
        datSetIndividualIdCount(image, datMaxListEntries);
        datSetTalkGroupCount(image, datMaxListEntries);
        for (int i = 0; i < datMaxListEntries; ++i) {
            datCh id(image);
            id.decode(datKindIndividualId, i);
            id.Set(datField::IndId, static_cast<std::uint32_t>(1000 + i));
            id.encode(datKindIndividualId, i);
            datCh group(image);
            group.decode(datKindTalkGroup, i);
            group.Set(datField::TgId, static_cast<std::uint32_t>(2000 + i));
            group.encode(datKindTalkGroup, i);
        }
        (void)Static2Dynamic(image, false);
        model->RebuildTree(); // the bank nodes follow the image

        bool multiTables = false;
        list = cuiPrinter::ListFromTree(*model->Tree(), MainText(), multiTables);
        skipped = treePages(*model->Tree()) - static_cast<int>(list.size()) +
                  (multiTables ? cuiPrinter::MultiTables - 1 : 0);
        cuiPrintState::SetPrinting(multiTables);
        engine =
            std::make_unique<cuiPrinter>(form.get(), model->Host(), MainText(), nullptr, images, fontSize);
        pdf = std::make_unique<cmcQtPrinter>(QDir::temp().filePath("torvane_bench_print.pdf").toStdString());
        pdf->Printer().setPageSize(QPageSize(QPageSize::A4));
        margins = cuiPrintPage::MarginBox(MainText().GetText("GI_Sys_Printer_Margins"), pdf->DotsPerInch(),
                                          pdf->PageSize());
    }
    ~Session()
    {
        engine.reset();
        pdf.reset();
        std::filesystem::remove(QDir::temp().filePath("torvane_bench_print.pdf").toStdString());
        cuiPrintState::SetPrinting(false);
        form.reset();
        model.reset();
        cmcSetEvMan(previousEvents);
        cmcSetTextTables(nullptr, nullptr, nullptr);
    }

    // A fresh engine each run: its document starts with its first page.
    int pages(cuiPrinter::Pass pass)
    {
        int count = 0;
        for (const std::string& reference : list)
            count += engine->PrintSheet(*pdf, reference, margins, pass);
        return count;
    }

    std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
    cmcGTex main;
    cmcGTex languages;
    cmcHelpGTex help;
    cmcManualTimers timers;
    cmcScriptedResponder boxes;
    cmcEvMan events;
    cmcEvMan* previousEvents;
    cmcMemorySettingsStore store;
    indEnviron env{"Torvane Print Bench Mutex", "Software\\Bench", store, {0, 0, 1280, 1024}};
    cmcMemoryLink link;
    std::unique_ptr<indMain> model;
    std::unique_ptr<cuiMainForm> form;
    cuiImageList images;
    std::int32_t fontSize = 10;
    std::vector<std::string> list;
    int skipped = 0;
    std::unique_ptr<cuiPrinter> engine;
    std::unique_ptr<cmcQtPrinter> pdf;
    QRect margins;
};

void counters(benchmark::State& state, const Session& session, int pages)
{
    state.SetItemsProcessed(state.iterations() * pages);
    state.counters["sheets"] = static_cast<double>(session.list.size());
    state.counters["pages"] = pages;
    state.counters["tree_pages_missing"] = session.skipped;
}

void BM_PrintAllPaginate(benchmark::State& state)
{
    Session session;
    int pages = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pages = session.pages(cuiPrinter::Pass::Count));
    counters(state, session, pages);
}
BENCHMARK(BM_PrintAllPaginate)->Unit(benchmark::kMillisecond);

void BM_PrintAllPaper(benchmark::State& state)
{
    Session session;
    int pages = 0;
    for (auto _ : state) {
        pages = session.engine->PrintDocument(*session.pdf, session.list, "bench");
        if (pages < 0) {
            state.SkipWithError("the PDF file cannot be written");
            break;
        }
    }
    counters(state, session, pages);
}
BENCHMARK(BM_PrintAllPaper)->Unit(benchmark::kMillisecond);

} // namespace
