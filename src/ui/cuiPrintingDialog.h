#pragma once
// The small window shown while pages go to the printer: a caption, a message and one button
// (default and cancel button at once) that asks the printing to stop. It has no system
// buttons; Escape presses the button. Its size follows the message: twice the message's
// width, three times the message and button heights; the button is a fifth wider than the
// message.
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

class cuiPrintingDialog final : public QDialog {
    Q_OBJECT
public:
    // texts: caption, message, button caption.
    cuiPrintingDialog(QWidget* owner, const std::string& caption, const std::string& message,
                      const std::string& button, std::function<void()> onAbort);
    ~cuiPrintingDialog() override;

    // Centred over the owner, kept on screen, shown (not modal: the printing goes on).
    void Present();

    [[nodiscard]] QLabel& Message() const { return *message_; }
    [[nodiscard]] QPushButton& Button() const { return *button_; }

public Q_SLOTS:
    void reject() override;

private:
    QWidget* owner_;
    std::function<void()> onAbort_;
    QLabel* message_ = nullptr;
    QPushButton* button_ = nullptr;
};
