// The module's entry points, found by name by the program (platform/media.cpp).
#include "fluidmidi.h"
#include "qtengine.h"

extern "C" {

Q_DECL_EXPORT zol::MediaEngine* zolmedia_new_engine(QWidget* videoParent, QString* why)
{
    // GStreamer is the back end the set-up installs and the program is
    // tried with, whatever the environment asks for: Qt's other one crashed
    // here, and a name Qt does not know aborts the program at the first
    // player. Qt reads the setting once, when the first player is made.
    static const QString missing = [] {
        if (!zol::hasGStreamerBackend())
            return QStringLiteral("Qt 的 GStreamer 播放后端没有安装");
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
        return QString();
    }();
    if (!missing.isEmpty()) {
        *why = missing;
        return nullptr;
    }
    return new zol::QtMediaEngine(videoParent);
}

Q_DECL_EXPORT zol::MidiSynth* zolmedia_new_synth(const char* driver)
{
    auto* synth = new zol::FluidMidi(QString::fromLatin1(driver));
    if (!synth->ok()) {
        qWarning("zolmiv: no MIDI synthesizer (%s)", qPrintable(synth->errors().join(QLatin1String("; "))));
        delete synth;
        return nullptr;
    }
    return synth;
}
}
