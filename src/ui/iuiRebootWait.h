#pragma once
// The reboot wait window of the adjustment read over the network adaptor: the radio starts
// again after the read, and this window counts the seconds until it answers again. A tool
// window with the information icon, the message formatted with the seconds left and one
// button; it counts down once a second on the platform timers, closes itself at 0, and the
// button closes it early. It blocks the other windows while it is open; finished runs once
// when it closes, however that happens, and the window then deletes itself.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class cmcTask;

class iuiRebootWait final : public QDialog {
    Q_OBJECT
public:
    // message: a format with one %d for the seconds left.
    iuiRebootWait(QWidget* owner, const std::string& title, std::string message, const std::string& button,
                  int seconds, std::function<void()> finished);
    ~iuiRebootWait() override;

    [[nodiscard]] int SecondsLeft() const { return seconds_; }
    [[nodiscard]] QLabel& Message() { return *message_; }
    [[nodiscard]] QPushButton& Button() { return *button_; }

protected:
    void done(int result) override;

private:
    void tick();
    void showSeconds();

    std::string format_;
    int seconds_ = 0;
    std::function<void()> finished_;
    std::unique_ptr<cmcTask> countdown_;
    QLabel* message_ = nullptr;
    QPushButton* button_ = nullptr;
};
