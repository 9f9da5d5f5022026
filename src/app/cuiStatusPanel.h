#pragma once
// Panel 0 of the main window's status bar: the status text, left-aligned and vertically
// centred, drawn in the text and background colours the cells ask for (event 4); without
// them in the system's window-text and button-face colours.
#include <QWidget>

class cuiMain;

class cuiStatusPanel final : public QWidget {
    Q_OBJECT
public:
    explicit cuiStatusPanel(const cuiMain& main, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const cuiMain& main_;
};
