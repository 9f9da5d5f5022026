/*
 * Turns help paths into local file URLs and opens them in one help window or one help popup, each
 * made on first use and kept for reuse. Both show functions check the files before creating
 * anything, report failures through the overlay's message texts, and answer Shown, Failed or
 * FailedFileExists.
 */
#include "ui/cuiHtmlHelp.h"

#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "ui/cuiHelpPopup.h"
#include "ui/cuiHelpWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
constexpr const char* topicSeparator = "::/";

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

cuiHtmlHelp::cuiHtmlHelp(cmcGTex& overlay) : overlay_(overlay) {}

cuiHtmlHelp::~cuiHtmlHelp() = default;

QUrl cuiHtmlHelp::PageOf(const std::string& path)
{
    // Example: "help/app.htm::/12.htm" gives the folder of help/app.htm and the page 12.htm, so
    // the absolute path of help/12.htm; a path without the separator is taken whole, relative to
    // the current directory.
    const std::size_t at = path.find(topicSeparator);
    if (at == std::string::npos)
        return QUrl::fromLocalFile(QFileInfo(qs(path)).absoluteFilePath());
    const QDir folder = QFileInfo(qs(path.substr(0, at))).absoluteDir();
    const std::string page = path.substr(at + std::string(topicSeparator).size());
    return QUrl::fromLocalFile(folder.filePath(qs(page)));
}

int cuiHtmlHelp::ShowHelpTopic(const std::string& path)
{
    // The part before the separator, or the whole path when there is none, is the contents page;
    // for a plain file, contents and page are the same file.
    const QUrl contents = PageOf(path.substr(0, path.find(topicSeparator)));
    const QUrl page = PageOf(path);
    // A page of a help file counts only while the help file itself is there.
    if (!QFileInfo(contents.toLocalFile()).isFile() || !QFileInfo(page.toLocalFile()).isFile()) {
        report(Failed, path);
        return Failed;
    }
    // The window texts are read only when the window is first made; an existing window keeps its
    // texts.
    if (!window_) {
        QStringList texts{qs(overlay_.GetText("GI_Sys_HtmlHelp_Window_Title"))};
        for (int n = 0; n < 4; ++n)
            texts << qs(overlay_.GetEntry("GI_Sys_HtmlHelp_Window_Buttons", n));
        window_ = std::make_unique<cuiHelpWindow>(texts);
    }
    window_->ShowPage(page, contents);
    return Shown;
}

int cuiHtmlHelp::ShowHelpPopup(const std::string& helpFile, int number, const QPoint& cursor,
                               const QRect& workArea)
{
    // Example: help file "x.htm" and number 7 give "x.htm::/7.htm", the page 7.htm beside it. The
    // size comes from overlay texts, and atoi turns text that is not a number into 0.
    const std::string path = helpFile + topicSeparator + std::to_string(number) + ".htm";
    const QSize size(std::atoi(overlay_.GetText("GI_Sys_HtmlHelp_Popup_Width").c_str()),
                     std::atoi(overlay_.GetText("GI_Sys_HtmlHelp_Popup_Height").c_str()));
    if (!QFileInfo(qs(helpFile)).isFile()) {
        report(Failed, helpFile);
        return Failed;
    }
    if (!popup_)
        popup_ = std::make_unique<cuiHelpPopup>(qs(overlay_.GetText("GI_Sys_HtmlHelp_Popup_Title")));
    if (popup_->ShowPage(PageOf(path), cuiHelpPopup::Place(cursor, size, workArea)))
        return Shown;
    report(FailedFileExists, helpFile);
    return FailedFileExists;
}

void cuiHtmlHelp::report(int answer, const std::string& path)
{
    const std::string caption = overlay_.GetText("GI_Sys_AppTitle");
    if (answer == Failed) {
        // The path goes in as text: a "%" in it or in the overlay text is never a format.
        std::string text = overlay_.GetEntry("GI_Sys_HtmlHelp_Error", 0);
        const std::size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, path);
        cmcMessageBox(text, caption, cmcMbButtons::Ok, cmcMbIcon::Error);
    } else if (answer == FailedFileExists) {
        cmcMessageBox(overlay_.GetEntry("GI_Sys_HtmlHelp_Error", 1), caption, cmcMbButtons::Ok,
                      cmcMbIcon::Exclamation);
    }
}
