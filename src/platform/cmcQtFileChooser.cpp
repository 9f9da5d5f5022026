/*
 * Shows the window system's open or save dialog for a request and returns the chosen path with
 * native separators, or nothing when the dialog is cancelled.
 */
#include "platform/cmcQtFileChooser.h"

#include "platform/cmcMainWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

// Installing this chooser returns the one it replaces, and the destructor puts that back, so
// nested choosers must end in reverse order.
cmcQtFileChooser::cmcQtFileChooser() : previous_(cmcSetFileChooser(this)) {}

cmcQtFileChooser::~cmcQtFileChooser() { cmcSetFileChooser(previous_); }

// Pairs of parts make filters: "Docs|*.a;*.b|All|*" gives "Docs (*.a *.b);;All (*)". A final label
// without a pattern is dropped.
QString cmcQtFileChooser::NameFilters(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i].trimmed();
        const QString patterns = QString(parts[i + 1]).replace(';', ' ').trimmed();
        if (!label.contains('('))
            label += " (" + patterns + ")";
        filters << label;
    }
    return filters.join(";;");
}

std::optional<std::string> cmcQtFileChooser::Choose(const cmcFileDialogRequest& request)
{
    QFileDialog dialog(cmcMainWindow(), QString(), QString::fromStdString(request.folder),
                       NameFilters(request.filter));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    // Cancelling, or accepting with no file selected, gives nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().first()).toStdString();
}
