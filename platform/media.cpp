/*
 * Chooses who makes the media engines and synthesizers. media() returns the maker installed by
 * setMedia, or else a static base Media that makes silent engines and no synthesizer. ModuleMedia
 * gets both from entry points of libzolmedia.so in the executable's folder; module() loads that
 * library once and shares the result across threads. When the library or an entry point is
 * missing, ModuleMedia's engines play nothing and carry the reason in unavailable(), and it makes
 * no synthesizer.
 */
#include "platform/media.h"

#include "platform/paths.h"

#include <QDir>
#include <QLibrary>
#include <QWidget>
#include <mutex>

namespace zol {

namespace {

// Plays nothing and reports nothing.
class SilentEngine : public MediaEngine {
public:
    void setSource(const QString&) override {}
    void play() override {}
    void pause() override {}
    void stop() override {}
    void setPosition(qint64) override {}
    void setVolume(float) override {}
    QWidget* videoWidget() override { return nullptr; }
};

// Plays nothing, and says why.
class UnavailableEngine : public SilentEngine {
public:
    explicit UnavailableEngine(const QString& why) : why_(why) {}
    QString unavailable() const override { return why_; }

private:
    QString why_;
};

// A function-local static holding the installed maker: setMedia writes it and media() reads it.
// The pointer is not owned, so the maker must outlive its use.
Media*& current()
{
    static Media* m = nullptr;
    return m;
}

// The module is loaded once, by whichever thread asks first, and stays.
struct Module {
    NewMediaEngineFn newEngine = nullptr;
    NewMidiSynthFn newSynth = nullptr;
    QString error;
};

const Module& module()
{
    static Module m;
    static std::once_flag once;
    // call_once runs the lambda once even when several threads ask together; the others wait, so m
    // is complete when it is returned. A failed load leaves both pointers null with error set; a
    // name that does not resolve leaves only that pointer null, with error empty.
    std::call_once(once, [] {
        QLibrary lib(QDir(executableFolder()).filePath(QStringLiteral("libzolmedia.so")));
        if (!lib.load()) {
            m.error = lib.errorString();
            qWarning("zolmiv: no sound or video: %s", qPrintable(m.error));
            return;
        }
        m.newEngine = reinterpret_cast<NewMediaEngineFn>(lib.resolve("zolmedia_new_engine"));
        m.newSynth = reinterpret_cast<NewMidiSynthFn>(lib.resolve("zolmedia_new_synth"));
    });
    return m;
}

} // namespace

std::unique_ptr<MediaEngine> Media::newEngine(QWidget*)
{
    return std::make_unique<SilentEngine>();
}

std::unique_ptr<MidiSynth> Media::newSynth() { return nullptr; }

std::unique_ptr<MediaEngine> ModuleMedia::newEngine(QWidget* videoParent)
{
    // why starts as the load error, so a library that never loaded names its own reason in the
    // message; the entry point may overwrite it with the back end's reason.
    QString why = module().error;
    if (module().newEngine)
        if (MediaEngine* e = module().newEngine(videoParent, &why))
            return std::unique_ptr<MediaEngine>(e);
    return std::make_unique<UnavailableEngine>(
        QStringLiteral("无法播放声音和视频：本程序的播放组件无法使用（%1）。").arg(why));
}

std::unique_ptr<MidiSynth> ModuleMedia::newSynth()
{
    if (module().newSynth)
        return std::unique_ptr<MidiSynth>(module().newSynth(""));
    return nullptr;
}

Media& media()
{
    // Made on the first call and used whenever no maker is installed, including after
    // setMedia(nullptr).
    static Media silent;
    return current() ? *current() : silent;
}

void setMedia(Media* maker) { current() = maker; }

} // namespace zol
