/*
 * Turns an unmodified F1 press into the help command on the current cell of the sheet that holds
 * the widget receiving the key. The filter sits on the application object for this object's whole
 * life, so it sees key presses before the widgets themselves do.
 */
#include "ui/cuiHelpKey.h"

#include "ui/cuiSheet.h"

#include <QCoreApplication>
#include <QKeyEvent>

cuiHelpKey::cuiHelpKey(CellHost& host, int command) : host_(host), command_(command)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

cuiHelpKey::~cuiHelpKey()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool cuiHelpKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    // The sheet that holds the widget with the key, when it belongs to this host.
    for (QObject* object = watched; object; object = object->parent()) {
        auto* sheet = qobject_cast<cuiSheet*>(object);
        if (!sheet)
            continue;
        // A sheet of another host, or an empty sheet, ends the search with the key left for the
        // widget.
        if (&sheet->Host() != &host_ || sheet->RowCount() == 0 || sheet->ColCount() == 0)
            return false;
        sheet->DoCellAction(sheet->CurrentCol(), sheet->CurrentRow(), 0, command_);
        return true;
    }
    return false;
}
