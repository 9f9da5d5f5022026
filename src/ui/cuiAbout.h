#pragma once
// The About window: a fixed-size dialog (client area 450 x 295) with the program's pictures
// side by side along its top (logo, space, name; cuiAboutImages), a short text from the
// overlay below them and one close button near the bottom right corner, which is both the
// default and the cancel button. It is centred on its owner (kept on screen) and shown
// modally.
//
// Every character typed while it is open, on whichever control has the focus, is handed to
// the caller's keyTyped once (as UTF-8 bytes); the main window feeds the maker word with it.
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

class cuiAbout final : public QDialog {
    Q_OBJECT
public:
    using KeyTyped = std::function<void(char)>;

    static constexpr int ClientWidth = 450;
    static constexpr int ClientHeight = 295;
    static constexpr int ButtonWidth = 58;
    // The button's centre stands this far left of the right edge, its bottom this far above
    // the bottom edge.
    static constexpr int ButtonCentreFromRight = 38;
    static constexpr int ButtonBottomMargin = 10;

    cuiAbout(QWidget* owner, KeyTyped keyTyped);
    ~cuiAbout() override;

    // Centres the window on the owner (the main window when there is none), keeps it on
    // screen and shows it modally; returns when it is closed.
    int Run();
    // The one line the main window needs: a window on the stack, run and gone.
    static void ShowModal(QWidget* owner, KeyTyped keyTyped);

    [[nodiscard]] QPushButton& Button() const { return *button_; }
    [[nodiscard]] QLabel& Logo() const { return *logo_; }
    [[nodiscard]] QLabel& Space() const { return *space_; }
    [[nodiscard]] QLabel& Name() const { return *name_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyTyped keyTyped_;
    QLabel* logo_ = nullptr;
    QLabel* space_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* text_ = nullptr;
    QPushButton* button_ = nullptr;
};
