/*
 * Writes the exchange log to a file opened at construction, stamping each frame with the
 * milliseconds elapsed since then. cmcNewExchangeLogPath picks a fresh file name for each new
 * exchange in the user's data folder.
 */
#include "platform/cmcFrameLogFile.h"

#include "base/cmcTimerService.h"
#include "platform/cmcDataFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

cmcFrameLogFile::cmcFrameLogFile(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "w")), startMs_(cmcTimers().NowMs())
{
}

cmcFrameLogFile::~cmcFrameLogFile()
{
    if (file_)
        std::fclose(file_);
}

void cmcFrameLogFile::Frame(bool sent, const std::string& line, const std::uint8_t* bytes, int count)
{
    // A file that could not be created makes every frame a silent no-op.
    if (!file_)
        return;
    // A received 9600 frame of bytes 0x02 0xA0, logged 1500 ms after opening, reads "1500 received
    // 9600 02 A0".
    std::fprintf(file_, "%u %s %s", static_cast<unsigned>(cmcTimers().NowMs() - startMs_),
                 sent ? "sent" : "received", line.c_str());
    for (int i = 0; i < count; ++i)
        std::fprintf(file_, " %02X", bytes[i]);
    std::fputc('\n', file_);
    std::fflush(file_);
}

std::string cmcNewExchangeLogPath()
{
    const QString folder = QString::fromStdString(cmcUserDataFolder()) + "logs";
    QDir().mkpath(folder);
    const QString stem = folder + "/" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    QString path = stem + ".log";
    // When the stem's .log is taken, -2, -3 and so on are tried in turn until a name is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QString("-%1.log").arg(n);
    return QDir::toNativeSeparators(path).toStdString();
}
