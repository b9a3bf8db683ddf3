/*
 * Drives the panel's MP3 player. open scans the file's MPEG frame headers, makes the media engine
 * on first use, connects its reports, and passes it the absolute path. play, pause and stop share
 * command, which needs an open file and reports a failure the engine signalled before. Positions
 * convert between milliseconds and frames through msPerFrame, and lastFrame_ keeps seek and
 * progress from echoing each other.
 */
#include "platform/mp3play.h"

#include <QFileInfo>
#include <cmath>

namespace zol {

Mp3Play::Mp3Play(QObject* parent) : QObject(parent) {}

Mp3Play::~Mp3Play() = default;

int Mp3Play::open(const QString& path, const QString&)
{
    bool readable = false;
    const MpegAudioInfo info = scanMpegAudioFile(path, &readable);
    // Returning here leaves the previous file, its info and the engine untouched.
    if (!readable)
        return CannotRead;
    if (!info.isMpeg())
        return NotMpegAudio;
    if (!engine_) {
        engine_ = media().newEngine(nullptr);
        engine_->positionChanged = [this](qint64 ms) { positionReached(ms); };
        engine_->ended = [this] { emit playEnded(); };
        engine_->failed = [this](const QString&) { failed_ = true; };
    }
    // The engine stays made even so; file_ keeps whatever was open before.
    if (!engine_->unavailable().isEmpty())
        return NoPlayer;
    engine_->stop();
    info_ = info;
    file_ = QFileInfo(path).absoluteFilePath();
    // With -1, a first report of frame 0 emits progress, and a seek to frame 0 is not skipped.
    lastFrame_ = -1;
    failed_ = false;
    engine_->setSource(file_);
    return Done;
}

QString Mp3Play::engineUnavailable() const
{
    return engine_ ? engine_->unavailable() : QString();
}

// The engine tells only afterwards that it cannot play a file: the next
// command says so.
int Mp3Play::command(void (MediaEngine::*what)())
{
    if (file_.isEmpty())
        return NothingOpen;
    (engine_.get()->*what)();
    return failed_ ? CannotPlay : Done;
}

int Mp3Play::play() { return command(&MediaEngine::play); }

int Mp3Play::pause() { return command(&MediaEngine::pause); }

int Mp3Play::stop() { return command(&MediaEngine::stop); }

void Mp3Play::seek(qint64 from, qint64)
{
    if (file_.isEmpty() || from == lastFrame_ || from < 0)
        return;
    lastFrame_ = from;
    // Frame 100 at 26.122449 ms per frame: llround(2612.24) = 2612 ms.
    engine_->setPosition(qint64(std::llround(from * double(info_.msPerFrame))));
}

void Mp3Play::positionReached(qint64 ms)
{
    // Avoids dividing by zero when no frame length is known.
    if (info_.msPerFrame <= 0)
        return;
    // Truncates: 2611 ms at 26.122449 ms per frame is 99.95, so frame 99.
    const qint64 frame = qint64(ms / double(info_.msPerFrame));
    if (frame == lastFrame_)
        return;
    lastFrame_ = frame;
    emit progress(frame);
}

QString mp3FramesText(qint64 frame, qint64 frames)
{
    return QString::number(frame) + QStringLiteral(" of ") + QString::number(frames);
}

QString mp3SecondsText(float msPerFrame, qint64 frame)
{
    // rint rounds halves to the even neighbour in the default rounding mode.
    const qint64 ms = qint64(std::rint(double(msPerFrame) * double(frame)));
    return QString::number(ms / 1000) + QStringLiteral(" sec");
}

} // namespace zol
