// A clone file as the main window and torvane-cli open one, and the model's checks and the
// unpack into the working image. The first byte chooses:
//   even: the rest of the input is the file, opened by the document (reader, model words,
//         map revision, image check, newer-data lockout, coverage, unpack);
//   odd:  the rest is read as a clone file over the default image (a short file then
//         yields a whole image), which the model's image check and newer-data lockout
//         judge and, when they pass, the document takes and unpacks as after a read.
// A complete file is too long to mutate quickly, so the odd way reaches the checks and the
// unpack of whole images with short inputs.
//
// A failed open must show one message and leave the document as it was.
#include "FuzzSupport.h"

#include "base/cmcScriptedResponder.h"
#include "image/cmcEeprom.h"
#include "image/cmcIcfFile.h"

#include <cstring>
#include <vector>

namespace {
bool sameBytes(const cmcEeprom& a, const std::vector<std::uint8_t>& b)
{
    return static_cast<std::size_t>(a.GetSize()) == b.size() &&
           std::memcmp(a.Bytes(), b.data(), b.size()) == 0;
}

void openFile(indDocument& document, const std::string& path)
{
    const std::vector<std::uint8_t> before(document.Working().Bytes(),
                                           document.Working().Bytes() + document.Working().GetSize());
    cmcScriptedResponder quiet;
    if (document.Open(path) == cmcIcfResult::Ok) {
        document.New(); // the next input starts from the default image again
        return;
    }
    if (quiet.Boxes().size() != 1)
        FuzzFail("a refused clone file must show exactly one message");
    if (!sameBytes(document.Working(), before))
        FuzzFail("a refused clone file changed the working image");
}

void checkAndTake(indDocument& document, const std::string& path)
{
    cmcEeprom image;
    image.CopyFrom(document.Default());
    cmcScriptedResponder quiet;
    const cmcCloneFileChecks checks = document.OpenChecks();
    cmcIcfFile file;
    file.SetImage(image);
    file.SetModelWords(checks.modelWord1, checks.modelWord2);
    file.SetModelCheck(checks.modelCheck);
    file.SetMapRevCheck(checks.mapRevCheck);
    if (file.ReadCloneFile(path, nullptr) != cmcIcfResult::Ok)
        return;
    if (!checks.imageValid(image) || checks.refuseNewer(image))
        return;
    document.TakeReadImage(image);
    document.New();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (FuzzCatchFatalStops(), true);
    (void)ready;
    if (size == 0)
        return 0;
    indDocument& document = FuzzDocument();
    const std::string path = FuzzScratchFile("open.icf", data + 1, size - 1);
    if (data[0] & 1)
        checkAndTake(document, path);
    else
        openFile(document, path);
    return 0;
}
