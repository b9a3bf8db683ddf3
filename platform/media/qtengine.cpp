/*
 * Plays files and stream addresses through a QMediaPlayer with an audio output and, given a
 * parent, a video widget. The player, the audio output and the network manager hang from owner_,
 * which is also the context of every connection. setSource turns an ".asx" playlist into its first
 * stream: a local one is read at once, a remote one is fetched asynchronously. wantPlay_ keeps a
 * play() that comes during the fetch, so setUrl starts the stream when it arrives. Failures go
 * through report to the log and to failed.
 */
#include "qtengine.h"

#include "playlist.h"
#include "platform/wholefile.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QVideoWidget>

namespace zol {

namespace {
QUrl toUrl(const QString& fileOrAddress)
{
    // Relative names resolve against the current directory, and AssumeLocalFile makes a bare name
    // such as "a.mp3" a file rather than a host.
    return QUrl::fromUserInput(fileOrAddress, QDir::currentPath(), QUrl::AssumeLocalFile);
}
} // namespace

bool hasGStreamerBackend()
{
    for (const QString& folder : QCoreApplication::libraryPaths())
        if (QFileInfo::exists(folder + QStringLiteral("/multimedia/libgstreamermediaplugin.so")))
            return true;
    return false;
}

QtMediaEngine::QtMediaEngine(QWidget* videoParent) : owner_(std::make_unique<QObject>())
{
    player_ = new QMediaPlayer(owner_.get());
    audio_ = new QAudioOutput(owner_.get());
    player_->setAudioOutput(audio_);
    if (videoParent) {
        // Parented to videoParent, not owner_, so it sits in the caller's window; the QPointer
        // turns null if that parent deletes it first.
        video_ = new QVideoWidget(videoParent);
        player_->setVideoOutput(video_.data());
    }
    // With owner_ as context, these lambdas stop once owner_ is reset in the destructor, so none
    // runs on a destroyed engine.
    QObject::connect(player_, &QMediaPlayer::positionChanged, owner_.get(), [this](qint64 ms) {
        if (positionChanged)
            positionChanged(ms);
    });
    QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, owner_.get(),
                     [this](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia && ended)
                             ended();
                     });
    QObject::connect(player_, &QMediaPlayer::errorOccurred, owner_.get(),
                     [this](QMediaPlayer::Error, const QString& text) { report(text); });
}

QtMediaEngine::~QtMediaEngine()
{
    // An aborted fetch finishes with OperationCanceledError, which its handler ignores.
    if (fetching_)
        fetching_->abort();
    // The player goes before the widget it draws into; deleting a null QPointer does nothing.
    owner_.reset();
    delete video_.data();
}

void QtMediaEngine::setSource(const QString& fileOrAddress)
{
    // A new source cancels the pending playlist fetch, so a late reply cannot replace it.
    if (fetching_)
        fetching_->abort();
    if (fileOrAddress.trimmed().isEmpty()) {
        player_->stop();
        player_->setSource(QUrl());
        return;
    }
    if (!isAsxAddress(fileOrAddress)) {
        setUrl(toUrl(fileOrAddress));
        return;
    }
    // A channel playlist: what plays is its first stream.
    const QUrl url = toUrl(fileOrAddress);
    if (url.isLocalFile()) {
        const WholeFile f = readWholeFile(url.toLocalFile(), kMaxPlaylistBytes);
        const QString stream = asxFirstStream(f.bytes);
        if (stream.isEmpty())
            report(QStringLiteral("no stream in ") + fileOrAddress);
        else
            setUrl(toUrl(stream));
        return;
    }
    if (!net_)
        net_ = new QNetworkAccessManager(owner_.get());
    // Stops the old source so it does not keep sounding during the fetch.
    player_->stop();
    QNetworkRequest request(url);
    request.setTransferTimeout(15000);
    fetching_ = net_->get(request);
    QNetworkReply* reply = fetching_.data();
    QObject::connect(reply, &QNetworkReply::finished, owner_.get(), [this, reply, fileOrAddress] {
        reply->deleteLater();
        // Cancelled by a newer setSource or by the destructor: nothing to report.
        if (reply->error() == QNetworkReply::OperationCanceledError)
            return;
        const QString stream =
            reply->error() == QNetworkReply::NoError ? asxFirstStream(reply->readAll()) : QString();
        if (stream.isEmpty()) {
            report(QStringLiteral("no stream in ") + fileOrAddress + QStringLiteral(": ")
                   + reply->errorString());
            return;
        }
        setUrl(toUrl(stream));
    });
}

void QtMediaEngine::setUrl(const QUrl& url)
{
    player_->setSource(url);
    // Carries out a play() that came while the playlist was being fetched.
    if (wantPlay_)
        player_->play();
}

void QtMediaEngine::play()
{
    wantPlay_ = true;
    // During a fetch the player holds no new source yet; setUrl starts it.
    if (!fetching_)
        player_->play();
}

void QtMediaEngine::pause()
{
    wantPlay_ = false;
    player_->pause();
}

void QtMediaEngine::stop()
{
    wantPlay_ = false;
    player_->stop();
}

void QtMediaEngine::setPosition(qint64 ms) { player_->setPosition(ms); }

void QtMediaEngine::setVolume(float linear) { audio_->setVolume(linear); }

QWidget* QtMediaEngine::videoWidget() { return video_.data(); }

void QtMediaEngine::report(const QString& why)
{
    qWarning("zolmiv: media: %s", qPrintable(why));
    if (failed)
        failed(why);
}

} // namespace zol
