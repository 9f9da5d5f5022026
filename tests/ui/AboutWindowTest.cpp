// The About window: its fixed layout, the pictures drawn for it, the characters it hands on
// while it runs modally, and the ways it closes.
#include "WindowTestBed.h"

#include "base/cmcGTex.h"
#include "ui/cuiAbout.h"
#include "ui/cuiAboutImages.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

int colourCount(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

class AboutWindowTest : public testing::Test {
protected:
    // Runs the window modally; during its run, inside() gets the window, then it is closed
    // if it is still open so that the test always returns.
    void RunWith(const std::function<void(cuiAbout&)>& inside)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<cuiAbout*>(QApplication::activeModalWidget());
            ran = about != nullptr;
            bed.Settle(); // the window becomes active and its button takes the focus
            if (about != nullptr)
                inside(*about);
            if (QWidget* still = QApplication::activeModalWidget())
                still->close();
        });
        cuiAbout::ShowModal(&bed.Owner(), [this](char c) { typed += c; });
        bed.Settle();
        EXPECT_TRUE(ran) << "the window ran modally";
    }

    WindowTestBed bed;
    std::string typed;
};

} // namespace

TEST_F(AboutWindowTest, FixedLayoutOfPicturesAndButton)
{
    cuiAbout about(&bed.Owner(), {});
    cmcGTex& texts = bed.ui.main;
    EXPECT_EQ(about.windowTitle().toStdString(), texts.GetText("GI_App_About_Caption"));
    EXPECT_EQ(about.size(), QSize(450, 295));
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(about.Logo().geometry(), QRect(0, 0, 100, 96));
    EXPECT_EQ(about.Space().geometry(), QRect(100, 0, 51, 96));
    EXPECT_EQ(about.Name().geometry(), QRect(151, 0, 300, 96));

    const QRect button = about.Button().geometry();
    EXPECT_EQ(button.width(), 58);
    EXPECT_EQ(button.left(), 450 - 58 / 2 - 38);
    EXPECT_EQ(button.top() + button.height(), 295 - 10);
    EXPECT_EQ(about.Button().text().toStdString(), texts.GetText("GI_App_About_Button"));
    EXPECT_TRUE(about.Button().isDefault());
}

TEST_F(AboutWindowTest, PicturesAreDrawnAtTheirSizes)
{
    struct Picture {
        const char* name;
        QPixmap pixmap;
        QSize size;
    };
    const std::vector<Picture> pictures{
        {"logo", cuiAboutImages::Logo(), {100, 96}},
        {"space", cuiAboutImages::Space(), {51, 96}},
        {"name", cuiAboutImages::Name("Torvane", "Programming"), {300, 96}},
        {"name DP", cuiAboutImages::NameDP("Torvane", "Programming"), {300, 96}},
    };
    for (const Picture& p : pictures) {
        EXPECT_EQ(p.pixmap.size(), p.size) << p.name;
        EXPECT_GT(colourCount(p.pixmap), 20) << p.name << ": more than a plain fill";
    }
    // The texts are drawn: a picture without them differs, and a longer name still fits.
    EXPECT_NE(cuiAboutImages::Name("", "").toImage(), cuiAboutImages::Name("Torvane", "").toImage());
    EXPECT_NE(cuiAboutImages::Name("Torvane", "").toImage(),
              cuiAboutImages::Name("Torvane", "Sub").toImage());
    const QImage wide = cuiAboutImages::Name("TorvaneTorvaneTorvane", "").toImage();
    const QImage band = cuiAboutImages::Name("", "").toImage();
    for (int y = 0; y < band.height(); ++y)
        EXPECT_EQ(wide.pixel(band.width() - 1, y), band.pixel(band.width() - 1, y)) << "row " << y;
}

TEST_F(AboutWindowTest, RunsModallyCentredAndHandsOnEveryTypedCharacterOnce)
{
    RunWith([&](cuiAbout& about) {
        EXPECT_TRUE(about.isModal());
        EXPECT_TRUE(about.isVisible());
        const QPoint offset = about.frameGeometry().center() - bed.Owner().frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 2);
        ASSERT_EQ(QApplication::focusWidget(), &about.Button());
        // Letters the button does not take go on to the window; each counts once.
        QTest::keyClicks(&about.Button(), "MinTaro");
        EXPECT_EQ(typed, "MinTaro");
        EXPECT_TRUE(about.isVisible());
        about.Button().click();
        EXPECT_FALSE(about.isVisible());
    });
    EXPECT_EQ(typed, "MinTaro") << "no key arrives after the window closed";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), &bed.Owner());
}

TEST_F(AboutWindowTest, EnterAndEscapeClose)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        bool closed = false;
        RunWith([&](cuiAbout& about) {
            QTest::keyClick(&about.Button(), key);
            closed = !about.isVisible();
        });
        EXPECT_TRUE(closed) << "key " << key;
    }
}
