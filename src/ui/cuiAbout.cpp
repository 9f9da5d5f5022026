#include "ui/cuiAbout.h"

#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"
#include "platform/cmcScreens.h"
#include "ui/cuiAboutImages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

QString text(const char* key)
{
    return QString::fromStdString(MainText().GetText(key));
}

QLabel* picture(QWidget* parent, const QPixmap& pixmap, int x)
{
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setGeometry(x, 0, pixmap.width(), pixmap.height());
    return label;
}

// The text sits this far from the pictures and the window's left and right edges.
constexpr int textMargin = 16;
// The button's height when its style asks for less.
constexpr int minButtonHeight = 25;

} // namespace

cuiAbout::cuiAbout(QWidget* owner, KeyTyped keyTyped) : QDialog(owner), keyTyped_(std::move(keyTyped))
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromStdString(MainText().GetText("GI_App_About_Caption")));
    setFixedSize(ClientWidth, ClientHeight);

    const QString name = text("GI_App_About_Name");
    const QString subtitle = text("GI_App_About_Subtitle");
    logo_ = picture(this, cuiAboutImages::Logo(), 0);
    space_ = picture(this, cuiAboutImages::Space(), logo_->geometry().right() + 1);
    name_ = picture(this, cuiAboutImages::Name(name, subtitle), space_->geometry().right() + 1);
    logo_->setObjectName("logo");
    space_->setObjectName("space");
    name_->setObjectName("name");

    button_ = new QPushButton(text("GI_App_About_Button"), this);
    button_->setObjectName("close");
    button_->setDefault(true);
    const int buttonHeight = std::max(minButtonHeight, button_->sizeHint().height());
    button_->setGeometry(ClientWidth - ButtonWidth / 2 - ButtonCentreFromRight,
                         ClientHeight - ButtonBottomMargin - buttonHeight, ButtonWidth, buttonHeight);
    connect(button_, &QPushButton::clicked, this, &QDialog::accept);

    const int textTop = logo_->height() + textMargin;
    text_ = new QLabel(QString::fromStdString(MainText().GetMultiLineText("GI_App_About_Text")), this);
    text_->setObjectName("text");
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setGeometry(textMargin, textTop, ClientWidth - 2 * textMargin,
                       button_->y() - textMargin / 2 - textTop);

    // Every control hands its key presses to the window first.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    button_->setFocus(Qt::OtherFocusReason);
}

cuiAbout::~cuiAbout() = default;

int cuiAbout::Run()
{
    // The native window first: where the platform knows the frame at once, the window is
    // centred with it.
    create();
    cmcCentreOnOwner(*this, parentWidget());
    const int result = exec();
    // Back to the owner, as the modal loop leaves it.
    if (QWidget* owner = parentWidget()) {
        owner->window()->activateWindow();
    }
    return result;
}

void cuiAbout::ShowModal(QWidget* owner, KeyTyped keyTyped)
{
    cuiAbout window(owner, std::move(keyTyped));
    (void)window.Run();
}

bool cuiAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && keyTyped_) {
        // A key the focused control does not take goes on to its parents; it is counted where
        // it arrived first: at the focused control, or at the window when nothing in it has
        // the focus.
        QWidget* focus = QApplication::focusWidget();
        QWidget* first = focus != nullptr && (focus == this || isAncestorOf(focus)) ? focus : this;
        if (watched == first) {
            const QByteArray typed = static_cast<QKeyEvent*>(event)->text().toUtf8();
            for (const char c : typed)
                keyTyped_(c);
        }
    }
    return QDialog::eventFilter(watched, event);
}
