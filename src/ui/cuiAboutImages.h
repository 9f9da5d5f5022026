#pragma once
// The pictures of the About window, drawn by the program itself: the logo (a handheld radio
// sending from its antenna), a plain space, and the program's name with a subtitle. The three
// share one background, so side by side they make one band; the second name picture, on a
// light background, is kept for a variant of the window and is not shown.
#include <QPixmap>
#include <QSize>
#include <QString>

class cuiAboutImages {
public:
    static constexpr QSize LogoSize{100, 96};
    static constexpr QSize SpaceSize{51, 96};
    static constexpr QSize NameSize{300, 96};

    [[nodiscard]] static QPixmap Logo();
    [[nodiscard]] static QPixmap Space();
    // The name in large letters and the subtitle below it (texts from the overlay), each
    // made smaller when it would not fit the picture.
    [[nodiscard]] static QPixmap Name(const QString& name, const QString& subtitle);
    [[nodiscard]] static QPixmap NameDP(const QString& name, const QString& subtitle);
};
