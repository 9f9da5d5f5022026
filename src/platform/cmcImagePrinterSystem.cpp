/*
 * A printer system for tests that installs itself in place of the previous one for its lifetime.
 * It hands out its single image printer through a forwarding wrapper, so print runs that delete
 * their printer never delete it. Setups are counted and PDF paths recorded even when cancelSetup
 * makes them fail.
 */
#include "platform/cmcImagePrinterSystem.h"

#include "platform/cmcQtPrinter.h"

namespace {
// The print run owns the printer it is given; this one lends the system's image printer.
class LentPrinter final : public cmcPrinter {
public:
    explicit LentPrinter(cmcPrinter& printer) : printer_(printer) {}
    QPaintDevice& Device() override { return printer_.Device(); }
    bool BeginDocument(const std::string& title) override { return printer_.BeginDocument(title); }
    bool NewPage() override { return printer_.NewPage(); }
    [[nodiscard]] QPainter* Painter() override { return printer_.Painter(); }
    bool EndDocument() override { return printer_.EndDocument(); }

private:
    cmcPrinter& printer_;
};
} // namespace

cmcImagePrinterSystem::cmcImagePrinterSystem(QSize pageDots, int dotsPerInch)
    : printer_(pageDots, dotsPerInch), previous_(cmcSetPrinterSystem(this))
{
}

cmcImagePrinterSystem::~cmcImagePrinterSystem()
{
    // Puts back the system that was installed before, so nested instances must be destroyed in the
    // reverse order of their creation.
    cmcSetPrinterSystem(previous_);
}

std::unique_ptr<cmcPrinter> cmcImagePrinterSystem::ChoosePrinter(QWidget* owner)
{
    (void)owner;
    // Counted before the cancel check, so a cancelled setup still counts.
    ++setups_;
    if (cancelSetup)
        return nullptr;
    return std::make_unique<LentPrinter>(printer_);
}

std::unique_ptr<cmcPrinter> cmcImagePrinterSystem::PdfPrinter(const std::string& path, QWidget* owner)
{
    (void)owner;
    ++setups_;
    // The path is recorded even when the setup is then cancelled.
    pdfPaths_.push_back(path);
    if (cancelSetup)
        return nullptr;
    return std::make_unique<cmcQtPrinter>(path);
}
