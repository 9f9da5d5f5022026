// A CSV file as the File menu's Import list and torvane-cli import take it, imported as one
// of the four lists on the program's document: the input's first byte chooses the list
// (its value modulo 4, in the menu's order), the rest is the file. One list per input keeps
// a run to one or two page layouts, which are what an import costs. A refused file must name
// a line of the file and a reason and leave the image as it was; a taken one, exported and
// imported again, must leave the image as it is. Sheets are widgets: the target makes an
// offscreen application.
#include "FuzzSupport.h"

#include "cells/indDocument.h"
#include "image/cmcEeprom.h"
#include "ui/iuiListCsv.h"

#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace {

void makeApplication()
{
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform == nullptr || *platform == '\0')
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_csv_import";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv); // kept to the end of the process
    (void)application;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (FuzzCatchFatalStops(), makeApplication(), true);
    (void)ready;
    if (size == 0)
        return 0;
    indDocument& document = FuzzDocument();
    const std::span<const iuiListCsv::List> all = iuiListCsv::Lists();
    const iuiListCsv::List& list = all[data[0] % all.size()];
    const std::string_view csv(reinterpret_cast<const char*>(data + 1), size - 1);
    // A refusal may name the line after the last (the entries the file has no line for).
    const auto breaks = std::count(csv.begin(), csv.end(), '\n') + std::count(csv.begin(), csv.end(), '\r');
    const int lines = static_cast<int>(breaks) + 2;
    cmcEeprom before;
    before.CopyFrom(document.Working());
    if (const std::optional<iuiListCsv::Refusal> refused = iuiListCsv::Import(document, list, csv)) {
        if (refused->line < 1 || refused->line > lines || refused->reason.empty())
            FuzzFail(std::string("a refusal without its line or reason: ") + std::to_string(refused->line) +
                     " " + refused->reason);
        if (!before.Equals(document.Working()))
            FuzzFail("a refused import changed the image");
        return 0; // the image is the default one still
    }
    const std::string exported = iuiListCsv::Export(document, list);
    cmcEeprom taken;
    taken.CopyFrom(document.Working());
    if (const std::optional<iuiListCsv::Refusal> again = iuiListCsv::Import(document, list, exported))
        FuzzFail("the export of an imported list is refused at line " + std::to_string(again->line) + ": " +
                 again->reason + "\n" + exported);
    if (!taken.Equals(document.Working()))
        FuzzFail("an export imported again changed the image\n" + exported);
    document.New(); // the next input starts from the default image again
    return 0;
}
