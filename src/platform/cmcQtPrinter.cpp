/*
 * Drives one QPainter on a QPrinter per document. For a PDF, the pages go to the path plus
 * ".part". EndDocument moves that file over the target only when painting ended and the file
 * exists, and it removes the partial file when anything fails.
 */
#include "platform/cmcQtPrinter.h"

#include <QFile>

cmcQtPrinter::cmcQtPrinter() : printer_(QPrinter::HighResolution)
{
    printer_.setCopyCount(1);
}

cmcQtPrinter::cmcQtPrinter(std::string pdfPath)
    : printer_(QPrinter::HighResolution), pdfPath_(std::move(pdfPath))
{
    printer_.setOutputFormat(QPrinter::PdfFormat);
    // At 600 dots per inch, with the full page and zero margins, the page is the whole sheet in
    // PDF dots.
    printer_.setResolution(PdfDotsPerInch);
    printer_.setFullPage(true);
    printer_.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer_.setOutputFileName(partPath());
}

cmcQtPrinter::~cmcQtPrinter()
{
    // An open document is ended here, so a PDF still gets moved into place when the printer is
    // destroyed.
    if (painter_)
        (void)EndDocument();
}

QString cmcQtPrinter::partPath() const
{
    return QString::fromStdString(pdfPath_) + ".part";
}

bool cmcQtPrinter::BeginDocument(const std::string& title)
{
    // A second BeginDocument while a document is open fails and leaves the open document as it is.
    if (painter_)
        return false;
    printer_.setDocName(QString::fromStdString(title));
    auto painter = std::make_unique<QPainter>();
    // When begin fails, the painter is discarded and Painter() stays null.
    if (!painter->begin(&printer_))
        return false;
    painter_ = std::move(painter);
    return true;
}

bool cmcQtPrinter::NewPage()
{
    return painter_ && printer_.newPage();
}

bool cmcQtPrinter::EndDocument()
{
    if (!painter_)
        return false;
    const bool ended = painter_->end();
    // The painter is released before any file work, so InDocument is false whatever happens next.
    painter_.reset();
    if (!IsPdf())
        return ended;
    const QString part = partPath();
    const QString target = QString::fromStdString(pdfPath_);
    if (!ended || !QFile::exists(part)) {
        QFile::remove(part);
        return false;
    }
    // The finished file replaces the earlier one only now.
    if (QFile::exists(target) && !QFile::remove(target)) {
        QFile::remove(part);
        return false;
    }
    // Success now rests on the rename; the target was removed just before.
    return QFile::rename(part, target);
}
