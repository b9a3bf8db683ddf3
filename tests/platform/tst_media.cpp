// The MIDI list and files, the MPEG frame scan, the MP3 panel's texts, the
// channel playlists, the help and notes paths, and real MIDI through
// FluidSynth without a sound device.
#include "testsupport.h"

#include "platform/links.h"
#include "platform/media.h"
#include "platform/media/fluidmidi.h"
#include "platform/media/playlist.h"
#include "platform/mp3play.h"
#include "platform/mpegframes.h"
#include "platform/music.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>

using namespace zol;

// Declared with C linkage so this name matches the media module's factory; ModuleEngines calls it
// directly.
extern "C" MediaEngine* zolmedia_new_engine(QWidget* videoParent, QString* why);

namespace {

QByteArray frames(const char* header, int length, int count)
{
    // Each frame is the header's first four bytes followed by zeros; frames(mpeg1, 417, 5) is 2085
    // bytes, and the header must hold at least four bytes.
    QByteArray frame(length, '\0');
    for (int i = 0; i < 4; ++i)
        frame[i] = header[i];
    return frame.repeated(count);
}

// An ID3v2 tag with body bytes of content and, when flagged, a footer.
QByteArray id3(int body, bool footer)
{
    // Tag header of the ID3v2 standard: "ID3", version 4.0, a flags byte whose 0x10 bit marks a
    // footer, then the body size as four 7-bit bytes, so 300 is written 0, 0, 2, 44.
    QByteArray tag("ID3\x04\x00", 5);
    tag += char(footer ? 0x10 : 0);
    for (int shift : {21, 14, 7, 0})
        tag += char((body >> shift) & 0x7F);
    // The body and the 10-byte footer are filled with 0x01, which holds no 0xFF byte, so no frame
    // header can be found inside the tag.
    return tag + QByteArray(body + (footer ? 10 : 0), '\x01');
}

QByteArray riffChunk(const QByteArray& id, const QByteArray& data)
{
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(quint32(data.size()), size.data());
    // The RIFF size field counts the data alone; odd data gets an uncounted pad byte, so a chunk
    // holding "abc" has size 3 and takes 12 bytes.
    return id + size + data + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

QByteArray riff(const QByteArray& form, const QByteArray& chunks)
{
    QByteArray size(4, '\0');
    // The RIFF size counts the four form bytes plus the chunks, but not "RIFF" or the size field
    // itself.
    qToLittleEndian<quint32>(quint32(chunks.size() + 4), size.data());
    return "RIFF" + size + form + chunks;
}

// A synthesizer maker that gives the real FluidSynth with its file driver.
class HeadlessSynth : public Media {
public:
    std::unique_ptr<MidiSynth> newSynth() override
    {
        // "file" selects FluidSynth's driver that renders to a file rather than to a sound device,
        // so the tests need no audio hardware.
        return std::make_unique<FluidMidi>(QStringLiteral("file"));
    }
};

// A piece of one note, a second long.
QByteArray shortPiece()
{
    const QByteArray track = QByteArray::fromHex("00903c40" "8740803c40" "00ff2f00");
    QByteArray smf = QByteArray::fromHex("4d546864000000060000000101e0") + "MTrk";
    smf += QByteArray(4, '\0');
    // Writes the track's length big-endian into the four zero bytes after "MTrk", as a Standard
    // MIDI File needs.
    qToBigEndian<quint32>(quint32(track.size()), smf.data() + smf.size() - 4);
    return smf + track;
}

// FluidSynth's rendering threads (its audio driver's) in this process.
int renderingThreads()
{
    int count = 0;
    // Works only where /proc exists: each entry under /proc/self/task is a thread of this process,
    // named in its comm file.
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        // trimmed() drops the newline at the end of comm before the name is compared.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "timer")
            ++count;
    }
    return count;
}

// The media module's own engines, as the program reaches them.
struct ModuleEngines : Media {
    std::unique_ptr<MediaEngine> newEngine(QWidget* parent) override
    {
        QString why;
        // The unique_ptr takes ownership of the returned engine; the reason written to why is not
        // used here.
        return std::unique_ptr<MediaEngine>(zolmedia_new_engine(parent, &why));
    }
};

} // namespace

class MediaFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Names ending in MID, mid, RMI or rmi are listed (no dot needed, case as
    // written); folders and hidden files are not.
    void midiList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::newRow("mid") << "a.mid" << true;
        QTest::newRow("MID") << "B.MID" << true;
        QTest::newRow("rmi") << "c.rmi" << true;
        QTest::newRow("RMI") << "d.RMI" << true;
        // "pyramid" ends in "mid", so it is listed: the match is on the name's ending, not on an
        // extension.
        QTest::newRow("no dot") << "pyramid" << true;
        // A mixed-case ending is not listed; only the all-lower and all-upper endings in the rows
        // above are.
        QTest::newRow("mixed case") << "e.Mid" << false;
        QTest::newRow("longer ending") << "f.midi" << false;
        QTest::newRow("hidden") << ".g.mid" << false;
        QTest::newRow("folder") << "h.mid/" << false;
    }
    void midiList()
    {
        QFETCH(QString, name);
        QFETCH(bool, listed);
        QTemporaryDir dir;
        if (name.endsWith(QLatin1Char('/')))
            QVERIFY(QDir(dir.path()).mkdir(name));
        else
            QVERIFY(zoltest::writeFile(dir.filePath(name), "MThd"));
        // A file that is never listed, so the expected list holds the one name or nothing.
        QVERIFY(zoltest::writeFile(dir.filePath(QStringLiteral("notes.txt")), "x"));
        const QStringList expected = listed ? QStringList{dir.path() + QLatin1Char('/') + name} : QStringList();
        QCOMPARE(midiFilesIn(dir.path()), expected);
        // A trailing slash on the folder must give the same paths as without one.
        QCOMPARE(midiFilesIn(dir.path() + QLatin1Char('/')), expected);  // no doubled "/"
    }

    void midiListStopsAt200()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 205; ++i)
            QVERIFY(zoltest::writeFile(dir.filePath(QStringLiteral("%1.mid").arg(i)), "MThd"));
        const QStringList list = midiFilesIn(dir.path());
        QCOMPARE(list.size(), kMaxMidiFiles);
        // Putting the names in a set proves the capped list holds no name twice.
        QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), kMaxMidiFiles);
    }

    // A RIFF "RMID" file holds the MIDI file in its "data" chunk.
    void midiData_data()
    {
        const QByteArray smf = QByteArray("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14);
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("MIDI file") << smf << smf;
        QTest::newRow("RMID") << riff("RMID", riffChunk("data", smf)) << smf;
        // "abc" is odd-length, so its pad byte must be stepped over to reach the data chunk.
        QTest::newRow("RMID, odd chunk before")
            << riff("RMID", riffChunk("LIST", "abc") + riffChunk("data", smf)) << smf;
        QTest::newRow("RIFF of another form") << riff("WAVE", riffChunk("data", smf)) << QByteArray();
        QTest::newRow("RMID without MIDI") << riff("RMID", riffChunk("data", "junk")) << QByteArray();
        // Twenty bytes keep the 12-byte RIFF header and the 8-byte chunk header but none of the
        // MIDI bytes.
        QTest::newRow("RMID cut short") << riff("RMID", riffChunk("data", smf)).left(20) << QByteArray();
        QTest::newRow("text") << QByteArray("hello") << QByteArray();
    }
    void midiData()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QCOMPARE(zol::midiData(bytes), expected);
    }

    // Without the media module (it is not beside the test programs) the
    // MP3 player says it cannot play; with it, a back end the environment
    // names but Qt does not know is not taken, and a playlist that is a
    // FIFO is refused rather than waited on.
    void mediaWhateverTheEnvironment()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.mp3"));
        QVERIFY(zoltest::writeFile(file, frames("\xFF\xFB\x90\x00", 417, 5)));
        ModuleMedia fromModule;
        setMedia(&fromModule);
        QCOMPARE(Mp3Play().open(file), int(Mp3Play::NoPlayer));
        qputenv("QT_MEDIA_BACKEND", "no-such-backend");
        ModuleEngines engines;
        setMedia(&engines);
        QCOMPARE(Mp3Play().open(file), int(Mp3Play::Done));
        setMedia(nullptr);
        const QString fifo = dir.filePath(QStringLiteral("tv.asx"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const std::unique_ptr<MediaEngine> engine = engines.newEngine(nullptr);
        QString why;
        // The failure callback records why; setSource on the FIFO must report at once rather than
        // block opening it.
        engine->failed = [&why](const QString& w) { why = w; };
        engine->setSource(fifo);
        QVERIFY2(why.startsWith(QStringLiteral("no stream")), qPrintable(why));
    }

    // A file of the system's that says it is empty is held to the limit.
    void wholeFileOfAnUntoldSize()
    {
        const QString status = QStringLiteral("/proc/self/status");
        // /proc files report a size of 0, so the reader must read to the end; 1 MiB holds the
        // status text, 100 bytes does not and gives TooLarge.
        QVERIFY(readWholeFile(status, 1 << 20).bytes.startsWith("Name:"));
        QCOMPARE(int(readWholeFile(status, 100).fault), int(FileFault::TooLarge));
    }

    void mpegFrames_data()
    {
        const char* mpeg1 = "\xFF\xFB\x90\x00";     // layer III, 128 kbit/s, 44.1 kHz: 417 bytes
        const char* padded = "\xFF\xFB\x92\x00";    // the same with a padding byte: 418
        const char* mpeg2 = "\xFF\xF3\x80\x00";     // MPEG-2 layer III, 64 kbit/s, 22.05 kHz: 208
        const char* layer2 = "\xFF\xFD\x94\x00";    // MPEG-1 layer II, 160 kbit/s, 48 kHz: 480
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<float>("ms");
        // 26.122449 ms is 1152 samples at 44.1 kHz; MPEG-2 layer III's 576 samples at 22.05 kHz
        // give the same, and layer II's 1152 at 48 kHz gives 24 ms.
        QTest::newRow("frames") << frames(mpeg1, 417, 5) << qint64(5) << 26.122449f;
        QTest::newRow("one frame") << frames(mpeg1, 417, 1) << qint64(1) << 26.122449f;
        // Frames of 418 and 417 bytes mixed show that the scan steps by each frame's own length.
        QTest::newRow("padded frames") << frames(padded, 418, 4) + frames(mpeg1, 417, 2) << qint64(6) << 26.122449f;
        QTest::newRow("after an ID3v2 tag") << id3(300, false) + frames(mpeg1, 417, 5) << qint64(5) << 26.122449f;
        // id3(64, true) is 10 header bytes, 64 body bytes and a 10-byte footer, all skipped before
        // the first frame.
        QTest::newRow("tag with footer") << id3(64, true) + frames(mpeg1, 417, 3) << qint64(3) << 26.122449f;
        QTest::newRow("ID3v1 tag at the end") << frames(mpeg1, 417, 5) + "TAG" + QByteArray(125, ' ') << qint64(5) << 26.122449f;
        // Cutting 100 bytes leaves the fifth frame 317 bytes long, so only four are counted.
        QTest::newRow("a cut last frame") << frames(mpeg1, 417, 5).chopped(100) << qint64(4) << 26.122449f;
        QTest::newRow("MPEG-2") << frames(mpeg2, 208, 7) << qint64(7) << 26.122449f;
        QTest::newRow("layer II") << frames(layer2, 480, 2) << qint64(2) << 24.0f;
        QTest::newRow("junk before the frames") << QByteArray(50, '\x07') + frames(mpeg1, 417, 3) << qint64(3) << 26.122449f;
        QTest::newRow("text") << QByteArray("not a sound file at all").repeated(40) << qint64(0) << 0.0f;
        // A header with no other header 417 bytes later is counted as no frame at all.
        QTest::newRow("a stray header") << QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(600, 'x') << qint64(0) << 0.0f;
        QTest::newRow("an empty tag") << id3(20, false) << qint64(0) << 0.0f;
        QTest::newRow("nothing") << QByteArray() << qint64(0) << 0.0f;
    }
    void mpegFrames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, count);
        QFETCH(float, ms);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.mp3"));
        QVERIFY(zoltest::writeFile(path, bytes));
        bool readable = false;
        const MpegAudioInfo info = scanMpegAudioFile(path, &readable);
        // The file is readable even when it holds no frames, as in the last three rows.
        QVERIFY(readable);
        QCOMPARE(info.frames, count);
        QCOMPARE(info.msPerFrame, ms);
    }

    void mp3Texts_data()
    {
        QTest::addColumn<float>("msPerFrame");
        QTest::addColumn<qint64>("frame");
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<QString>("framesText");
        QTest::addColumn<QString>("seconds");
        QTest::newRow("start") << 26.122449f << qint64(0) << qint64(4518) << "0 of 4518" << "0 sec";
        // These rows fit a product rounded to whole milliseconds with halves to even, then cut to
        // whole seconds: 1999.4 gives 1, 1999.6 gives 2000 ms and 2, 2500.5 gives 2500 ms and 2.
        QTest::newRow("1999.4 ms") << 1999.4f << qint64(1) << qint64(2) << "1 of 2" << "1 sec";
        QTest::newRow("1999.6 ms") << 1999.6f << qint64(1) << qint64(2) << "1 of 2" << "2 sec";
        QTest::newRow("2500.5 ms: even") << 2500.5f << qint64(1) << qint64(2) << "1 of 2" << "2 sec";
        // The frame counts exceed a 32-bit int, and the seconds follow the float value of
        // 26.122449f, not the decimal: 3000000000 frames times it is about 78367349.6 seconds,
        // giving 78367349.
        QTest::newRow("long file") << 26.122449f << qint64(3000000000) << qint64(3000000001)
                                   << "3000000000 of 3000000001" << "78367349 sec";
    }
    void mp3Texts()
    {
        QFETCH(float, msPerFrame);
        QFETCH(qint64, frame);
        QFETCH(qint64, frames);
        QFETCH(QString, framesText);
        QFETCH(QString, seconds);
        QCOMPARE(mp3FramesText(frame, frames), framesText);
        QCOMPARE(mp3SecondsText(msPerFrame, frame), seconds);
    }

    void asxPlaylists_data()
    {
        QTest::addColumn<QByteArray>("playlist");
        QTest::addColumn<QString>("stream");
        // Only the first entry's ref is taken as the stream.
        QTest::newRow("plain") << QByteArray("<asx version=\"3.0\"><entry><ref href=\"mms://tv.example.net/a\"/></entry>"
                                             "<entry><ref href=\"mms://tv.example.net/b\"/></entry></asx>")
                               << "mms://tv.example.net/a";
        QTest::newRow("upper case, single quotes")
            << QByteArray("<ASX><ENTRY><REF HREF = 'http://tv.example.net/x?a=1&amp;b=2' /></ENTRY></ASX>")
            << "http://tv.example.net/x?a=1&b=2";
        QTest::newRow("entry references are no stream")
            << QByteArray("<asx><entryref href=\"http://tv.example.net/more.asx\"/><entry><ref href=\"mms://s\"/></entry></asx>")
            << "mms://s";
        QTest::newRow("no stream") << QByteArray("<html>404</html>") << "";
    }
    void asxPlaylists()
    {
        QFETCH(QByteArray, playlist);
        QFETCH(QString, stream);
        QCOMPARE(asxFirstStream(playlist), stream);
    }

    // The help file keeps one "/" before its name; the banner and the notes
    // file always add one.
    void programFolderFiles_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("banner");
        QTest::newRow("folder") << "/opt/zol" << "/opt/zol/morvu.html" << "/opt/zol/zolupdate.txt" << "/opt/zol/gg.swf";
        // For the root folder the help path keeps a single slash while notes and banner get a
        // doubled one.
        QTest::newRow("root") << "/" << "/morvu.html" << "//zolupdate.txt" << "//gg.swf";
    }
    void programFolderFiles()
    {
        QFETCH(QString, folder);
        QFETCH(QString, help);
        QFETCH(QString, notes);
        QFETCH(QString, banner);
        QCOMPARE(helpFilePath(folder), help);
        QCOMPARE(notesFilePath(folder), notes);
        QCOMPARE(bannerMoviePath(folder), banner);
    }

    // A real piece plays through FluidSynth with its file driver, from the
    // background music's own thread; pause and close reach it.
    void midiThroughFluidSynth()
    {
        HeadlessSynth maker;
        setMedia(&maker);
        const QString piece = QStringLiteral(ZOL_SHIPPED_DATA "/qingchen.mid");
        {
            BackgroundMusic player;
            // A text file is not MIDI, so play refuses it.
            QVERIFY(!player.play(QStringLiteral(ZOL_SHIPPED_DATA "/zolitems.txt")));  // not MIDI
            QTemporaryDir dir;
            const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe.mid")));
            QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
            // A FIFO would block a read, so play must refuse it at once.
            QVERIFY(!player.play(QFile::decodeName(fifo)));   // refused, not waited on
            QVERIFY(player.play(piece));
            // settle() is true while the piece sounds; below it turns false after the playing
            // piece is paused or closed, but not after pausing another path.
            QVERIFY(player.settle());
            QTest::qWait(200);
            QVERIFY(player.settle());
            player.pause(QStringLiteral("/elsewhere/other.mid"));  // not the piece that plays
            QVERIFY(player.settle());
            player.pause(piece);
            QVERIFY(!player.settle());
            player.play(piece);
            player.closeMidi(piece);
            QVERIFY(!player.settle());
            QVERIFY(player.play(piece));  // left playing: going away closes it
        }
        setMedia(nullptr);

        // The synthesizer is now driven directly, without BackgroundMusic, to check its driver,
        // current piece and errors.
        FluidMidi synth(QStringLiteral("file"));
        QVERIFY(synth.ok());
        QCOMPARE(synth.driver(), QStringLiteral("file"));
        QFile f(piece);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // start takes the path and the file's bytes; current() reports that path until close
        // clears it.
        QVERIFY(synth.start(piece, f.readAll()));
        QTest::qWait(100);
        QVERIFY(synth.sounding());
        QCOMPARE(synth.current(), piece);
        synth.close(piece);
        QCOMPARE(synth.current(), QString());
        QVERIFY(!synth.sounding());
        QCOMPARE(synth.errors(), QStringList());
    }

    // Once nothing sounds, nothing of the synthesizer runs any more.
    void synthesizerRestsWhenSilent_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("paused") << "pause";
        QTest::newRow("closed") << "close";
        QTest::newRow("ended") << "";
    }

    void synthesizerRestsWhenSilent()
    {
        QFETCH(QString, then);
        HeadlessSynth maker;
        setMedia(&maker);
        QTemporaryDir dir;
        const QString piece = dir.filePath(QStringLiteral("short.mid"));
        QVERIFY(zoltest::writeFile(piece, shortPiece()));
        {
            BackgroundMusic player;
            QVERIFY(player.play(piece));
            QVERIFY(player.settle());
            // QTRY retries until the rendering thread has started and named itself.
            QTRY_COMPARE(renderingThreads(), 1);  // the thread names itself
            if (then == QLatin1String("pause"))
                player.pause(piece);
            else if (then == QLatin1String("close"))
                player.closeMidi(piece);
            // The long timeout lets the "ended" row's one-second piece finish on its own before
            // its thread stops.
            QTRY_COMPARE_WITH_TIMEOUT(renderingThreads(), 0, 8000);
        }
        setMedia(nullptr);
    }
};

ZOL_TEST(MediaFilesTest)
#include "tst_media.moc"
