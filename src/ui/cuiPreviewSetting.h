#pragma once
// The preview's "Setting" dialog: the print font size as a choice of 1 to 5 (8 to 12
// points) with OK and Cancel below. The list is twice as wide as "WWW"; the buttons are as
// wide as the text of GI_AppInd_Opt_ComSel_SizeOfButtons and twice the text height, 10
// pixels apart and from the edges.
#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class cmcGTex;

class cuiPreviewSetting final : public QDialog {
    Q_OBJECT
public:
    static constexpr int SmallestSize = 8;
    static constexpr int Choices = 5;

    cuiPreviewSetting(QWidget* parent, cmcGTex& overlay, int fontSize);
    ~cuiPreviewSetting() override;

    // The size chosen with OK; none when cancelled.
    [[nodiscard]] std::optional<int> Chosen() const;

    [[nodiscard]] QComboBox& Sizes() const { return *sizes_; }
    [[nodiscard]] QPushButton& Ok() const { return *ok_; }
    [[nodiscard]] QPushButton& Cancel() const { return *cancel_; }

private:
    QLabel* label_ = nullptr;
    QComboBox* sizes_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
