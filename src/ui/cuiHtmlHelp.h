#pragma once
// Access to the help file: the help window for the whole file or a page of it, and the help
// popup at the cursor for one cell. A help path is a file, or a file followed by "::/" and
// a page name of the file's folder. Failures give the help error messages of the overlay
// (GI_Sys_HtmlHelp_Error: entry 0 with "%s" for the file or path, entry 1 when the file
// exists but the page does not).
#include <QPoint>
#include <QRect>

#include <memory>
#include <string>

class cmcGTex;
class cuiHelpPopup;
class cuiHelpWindow;
class QUrl;

class cuiHtmlHelp {
public:
    // What a show operation answers.
    static constexpr int Shown = 0;
    static constexpr int Failed = 1;
    static constexpr int FailedFileExists = 2;

    explicit cuiHtmlHelp(cmcGTex& overlay);
    ~cuiHtmlHelp();
    cuiHtmlHelp(const cuiHtmlHelp&) = delete;
    cuiHtmlHelp& operator=(const cuiHtmlHelp&) = delete;

    // Shows the file or page of path in the help window.
    int ShowHelpTopic(const std::string& path);
    // Shows page number ".htm" of the help file's folder in the popup at the cursor, placed
    // in workArea.
    int ShowHelpPopup(const std::string& helpFile, int number, const QPoint& cursor, const QRect& workArea);

    // The windows, none before their first use.
    [[nodiscard]] cuiHelpWindow* HelpWindow() const { return window_.get(); }
    [[nodiscard]] cuiHelpPopup* Popup() const { return popup_.get(); }

    // The local file of a help path ("file::/page" is the page beside the file).
    [[nodiscard]] static QUrl PageOf(const std::string& path);

private:
    void report(int answer, const std::string& path);

    cmcGTex& overlay_;
    std::unique_ptr<cuiHelpWindow> window_;
    std::unique_ptr<cuiHelpPopup> popup_;
};
