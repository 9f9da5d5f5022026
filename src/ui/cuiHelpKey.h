#pragma once
// F1 on a sheet of one cell host: the help command of the popup menu runs on the sheet's
// current cell, as if chosen from its popup menu. Watches the application's key presses.
#include <QObject>

class CellHost;

class cuiHelpKey final : public QObject {
    Q_OBJECT
public:
    // command: the logic index of the popup menu's help command.
    cuiHelpKey(CellHost& host, int command);
    ~cuiHelpKey() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CellHost& host_;
    int command_;
};
