/*
 * Draws the About pictures with QPainter, with no image files. Each picture first gets the same
 * band from paintBand, a vertical gradient with a rule along its bottom, and all three are 96
 * pixels high, so placed side by side they form one band. The two name pictures share namePicture
 * and differ only in colours; namePicture shrinks each text with fitted until it fits the width
 * between the side margins.
 */
#include "ui/cuiAboutImages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The band: deep slate blue getting lighter downwards, with a teal rule along the bottom.
const QColor bandTop(0x1B, 0x35, 0x50);
const QColor bandBottom(0x2C, 0x5A, 0x82);
const QColor accent(0x3F, 0xA7, 0xB5);
const QColor accentLight(0x8F, 0xD6, 0xDF);
const QColor ink(0x10, 0x23, 0x37);
const QColor casing(0xE6, 0xEC, 0xF2);
const QColor casingShade(0xBF, 0xCB, 0xD7);
const QColor keyColour(0x5B, 0x6B, 0x7C);
const QColor nameColour(0xF4, 0xF7, 0xFA);
const QColor subtitleColour(0xA9, 0xC3, 0xDA);
// The light variant.
const QColor lightTop(0xF2, 0xF5, 0xF8);
const QColor lightBottom(0xD9, 0xE2, 0xEA);

// Thickness in pixels of the rule at the bottom of every band.
constexpr int accentHeight = 3;
// Side margins of the name text: the 300-pixel picture leaves 284 pixels for it.
constexpr int nameLeft = 8;
constexpr int nameRight = 8;

QPixmap blank(QSize size)
{
    QPixmap pixmap(size);
    // A new QPixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void paintBand(QPainter& painter, QSize size, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(QRect(QPoint(0, 0), size), gradient);
    // The rule covers the last accentHeight rows; at height 96 these are rows 93 to 95.
    painter.fillRect(0, size.height() - accentHeight, size.width(), accentHeight, accent);
}

// A font of the given weight and letter spacing whose text fits width, at most maxPixels high.
QFont fitted(const QString& text, int maxPixels, int width, QFont::Weight weight, qreal spacing = 0)
{
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    // Steps down one pixel at a time from maxPixels and keeps the first size that fits. If even 7
    // pixels is too wide, the loop ends with the font still at 7.
    for (int pixels = maxPixels; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

QPixmap namePicture(const QString& name, const QString& subtitle, const QColor& top, const QColor& bottom,
                    const QColor& nameInk, const QColor& subtitleInk)
{
    const QSize size = cuiAboutImages::NameSize;
    QPixmap pixmap = blank(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintBand(painter, size, top, bottom);
    const int width = size.width() - nameLeft - nameRight;

    painter.setFont(fitted(name, 44, width, QFont::Bold));
    painter.setPen(nameInk);
    // The point is the text's baseline, so the name's letters rise above y = 54.
    painter.drawText(QPointF(nameLeft, 54), name);

    // Measured as drawn: with its letter spacing, from its indent.
    constexpr int subtitleIndent = 2;
    // The same 0.5 spacing as in drawing, and the width less the indent, so the measured text is
    // the drawn text.
    painter.setFont(fitted(subtitle, 13, width - subtitleIndent, QFont::Normal, 0.5));
    painter.setPen(subtitleInk);
    painter.drawText(QPointF(nameLeft + subtitleIndent, 76), subtitle);
    return pixmap;
}

} // namespace

QPixmap cuiAboutImages::Logo()
{
    QPixmap pixmap = blank(LogoSize);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBand(painter, LogoSize, bandTop, bandBottom);

    // The radio waves, both sides of the antenna tip.
    const QPointF tip(41, 15);
    QPen wave(accentLight, 2.4, Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < 3; ++i) {
        // Radii 7.5, 13 and 18.5; each ring is drawn darker than the one inside it.
        const double r = 7.5 + 5.5 * i;
        const QRectF circle(tip.x() - r, tip.y() - r, 2 * r, 2 * r);
        wave.setColor(i == 0 ? accentLight : i == 1 ? accentLight.darker(115) : accent);
        painter.setPen(wave);
        // Qt angles are in sixteenths of a degree: this arc runs from -25° to 45°, and the next
        // from 135° to 205°.
        painter.drawArc(circle, -25 * 16, 70 * 16); // to the right, a little upwards
        painter.drawArc(circle, 135 * 16, 70 * 16); // to the left
    }

    // Antenna, volume knob and the side key, behind the casing.
    painter.setPen(QPen(ink, 1.5));
    painter.setBrush(casingShade);
    painter.drawRoundedRect(QRectF(38, 12, 6, 23), 3, 3);
    painter.drawRoundedRect(QRectF(56, 25, 7, 7), 1.5, 1.5);
    painter.setBrush(ink);
    // Spans x 31.5 to 34.5, so it shows just left of the casing's edge at 34.
    painter.drawRoundedRect(QRectF(31.5, 46, 3, 13), 1, 1);

    // The casing.
    QLinearGradient body(34, 0, 66, 0);
    body.setColorAt(0, casing);
    body.setColorAt(1, casingShade);
    painter.setBrush(body);
    painter.setPen(QPen(ink, 1.6));
    painter.drawRoundedRect(QRectF(34, 30, 32, 60), 6, 6);

    // The display with two lines of text.
    painter.setPen(QPen(ink, 1));
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(38.5, 37, 23, 14), 2, 2);
    painter.setPen(QPen(QColor(0xD8, 0xF2, 0xF5), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(42, 42), QPointF(56, 42));
    painter.drawLine(QPointF(42, 46.5), QPointF(51, 46.5));

    // The keypad.
    painter.setPen(Qt::NoPen);
    painter.setBrush(keyColour);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            painter.drawRoundedRect(QRectF(40 + 7.5 * col, 58 + 7 * row, 5, 4.2), 1.2, 1.2);

    // The speaker slots at the bottom.
    painter.setPen(QPen(keyColour, 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        painter.drawLine(QPointF(43, 81.5 + 2.5 * i), QPointF(57, 81.5 + 2.5 * i));
    return pixmap;
}

QPixmap cuiAboutImages::Space()
{
    QPixmap pixmap = blank(SpaceSize);
    QPainter painter(&pixmap);
    paintBand(painter, SpaceSize, bandTop, bandBottom);
    // A faint divider between the logo and the name.
    QColor divider = subtitleColour;
    divider.setAlpha(90);
    // A 1-pixel line at x 25, leaving 20 pixels of band above and below it (96 − 40 = 56 high).
    painter.fillRect(SpaceSize.width() / 2, 20, 1, SpaceSize.height() - 40, divider);
    return pixmap;
}

QPixmap cuiAboutImages::Name(const QString& name, const QString& subtitle)
{
    return namePicture(name, subtitle, bandTop, bandBottom, nameColour, subtitleColour);
}

QPixmap cuiAboutImages::NameDP(const QString& name, const QString& subtitle)
{
    // Same layout on the light band, with dark name ink and a darkened accent for the subtitle.
    return namePicture(name, subtitle, lightTop, lightBottom, ink, accent.darker(130));
}
