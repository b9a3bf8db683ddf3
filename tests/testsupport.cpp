/*
 * Implements the shared test helpers: a registry of test-class factories, plus fixtures that each
 * install themselves as the program folder, print service or media source when built and uninstall
 * when destroyed. The registry is filled by static Registrar objects before the tests run.
 * WindowFixture ties the pieces together. startWindows unloads any windows, then makes a fresh
 * temporary folder and scripted dialogs. stopWindows unloads windows again before releasing the
 * dialogs and then the folder.
 */
#include "testsupport.h"

#include "platform/form.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTest>

namespace zoltest {

std::vector<Registered>& registry()
{
    // A function-local static is built on first call, so Registrar objects in other files can push
    // into it safely during static initialisation.
    static std::vector<Registered> r;
    return r;
}

TempProgramFolder::TempProgramFolder()
{
    zol::setProgramFolder(dir_.path());
}

TempProgramFolder::~TempProgramFolder()
{
    zol::setProgramFolder(QString());
}

QString TempProgramFolder::file(const QString& name) const
{
    return QDir(dir_.path()).filePath(name);
}

void flushDeletes()
{
    // Delivers only pending deleteLater events, for every receiver, without running the event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when the file opens and every byte is written. Truncate drops any older, longer
    // content.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void verifyOneMessage(const zol::ScriptedDialogs& dialogs, const QString& prompt,
                      const QString& title, int style)
{
    // On a mismatch QCOMPARE returns from this helper only, not from the calling test.
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.last().prompt, prompt);
    QCOMPARE(dialogs.last().title, title);
    QCOMPARE(dialogs.last().style, style);
}

QStringList items(QStringView text)
{
    // "a|b" gives ["a","b"]. An empty text gives one empty item.
    return text.toString().split(QLatin1Char('|'));
}

PdfPrint::PdfPrint() { zol::setPrintService(this); }

PdfPrint::~PdfPrint() { zol::setPrintService(nullptr); }

bool PdfPrint::choose(QPrinter& printer, QWidget*, const zol::PdfOffer& pdf)
{
    ++asked;
    // The offer is recorded even when the print is cancelled.
    offered = pdf;
    if (pdfPath.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    return true;
}

namespace {
class RecordingEngine : public zol::MediaEngine {
public:
    RecordingEngine(QStringList& log, const QString& unavailable)
        : log_(log), unavailable_(unavailable) {}
    QString unavailable() const override { return unavailable_; }
    void setSource(const QString& s) override { log_ << QStringLiteral("source ") + s; }
    void play() override { log_ << QStringLiteral("play"); }
    void pause() override { log_ << QStringLiteral("pause"); }
    void stop() override { log_ << QStringLiteral("stop"); }
    void setPosition(qint64 ms) override { log_ << QStringLiteral("position %1").arg(ms); }
    void setVolume(float v) override { log_ << QStringLiteral("volume %1").arg(double(v), 0, 'f', 3); }
    QWidget* videoWidget() override { return nullptr; }

private:
    QStringList& log_;
    QString unavailable_;
};
} // namespace

RecordingMedia::RecordingMedia() { zol::setMedia(this); }

RecordingMedia::~RecordingMedia() { zol::setMedia(nullptr); }

std::unique_ptr<zol::MediaEngine> RecordingMedia::newEngine(QWidget*)
{
    // Every engine writes into the same log. last is not an owner and is valid only while the
    // returned engine lives.
    auto engine = std::make_unique<RecordingEngine>(log, unavailable);
    last = engine.get();
    return engine;
}

void WindowFixture::startWindows()
{
    zol::unloadAllWindows();
    folder = std::make_unique<TempProgramFolder>();
    dialogs = std::make_unique<zol::ScriptedDialogs>();
}

void WindowFixture::stopWindows()
{
    // Windows are unloaded while the dialogs and folder still exist. The folder goes last,
    // clearing the program folder.
    zol::unloadAllWindows();
    dialogs.reset();
    folder.reset();
}

} // namespace zoltest
