#pragma once
// The page picture of the print preview. Not zoomed it fills the view: the bitmap scaled
// proportionally and centred; zoomed it is as large as the bitmap, and the scroll box around
// it scrolls.
#include <QWidget>

class QImage;

class cuiPreviewPage final : public QWidget {
    Q_OBJECT
public:
    explicit cuiPreviewPage(QWidget* parent = nullptr);

    // The bitmap shown (kept by the caller).
    void SetImage(const QImage* image);
    void SetZoomed(bool zoomed);
    [[nodiscard]] bool Zoomed() const { return zoomed_; }
    // Where the bitmap is drawn inside the widget.
    [[nodiscard]] QRect ImageRect() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage* image_ = nullptr;
    bool zoomed_ = false;
};
