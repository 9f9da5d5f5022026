#include "platform/cmcQtPrinterSystem.h"

#include "platform/cmcQtPrinter.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

bool cmcQtPrinterSystem::HasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

std::unique_ptr<cmcPrinter> cmcQtPrinterSystem::ChoosePrinter(QWidget* owner)
{
    auto printer = std::make_unique<cmcQtPrinter>();
    QPrintDialog dialog(&printer->Printer(), owner);
    // The sheets choose their pages themselves: no page range, no selection.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

std::unique_ptr<cmcPrinter> cmcQtPrinterSystem::PdfPrinter(const std::string& path, QWidget* owner)
{
    auto printer = std::make_unique<cmcQtPrinter>(path);
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // The native page setup takes the system's printers only: the file keeps the paper of
    // the locale.
    (void)owner;
#else
    QPageSetupDialog dialog(&printer->Printer(), owner);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
#endif
    return printer;
}
