#include "testsupport.h"

#include "platform/dbtestsupport.h"
#include "records/failingwrites.h"
#include "platform/paths.h"
#include "platform/printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zol;

class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    // Every way a print can end: only a written file counts as printed and
    // is named; a failure is said once with its cause, leaves no file it
    // made and an earlier file of the name as it was; a cancel says nothing.
    // A file made is its owner's alone, one that was there keeps its mode.
    void outcomes_data()
    {
        QTest::addColumn<QString>("target");   // file name in the temporary folder; empty: cancel
        QTest::addColumn<int>("before");       // mode of a file already there; 0: none
        QTest::addColumn<bool>("drawn");       // what the page painter reports
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("said");     // a part of the one message; empty: none
        QTest::addColumn<int>("after");        // mode of the file left; 0: none
        const int printed = int(PrintOutcome::Printed), failed = int(PrintOutcome::Failed);
        QTest::newRow("written") << "out.pdf" << 0 << true << printed << "已保存为PDF文件" << 0600;
        QTest::newRow("written over a file") << "out.pdf" << 0644 << true << printed << "已保存为PDF文件" << 0644;
        QTest::newRow("cancelled") << "" << 0 << true << int(PrintOutcome::Cancelled) << "" << 0;
        QTest::newRow("folder missing") << "no/such/folder/out.pdf" << 0 << true << failed << "不存在" << 0;
        QTest::newRow("folder not writable") << "locked/out.pdf" << 0 << true << failed << "权限" << 0;
        QTest::newRow("page not drawn") << "out.pdf" << 0 << false << failed << "没有打印" << 0;
        QTest::newRow("page not drawn over a file") << "out.pdf" << 0640 << false << failed
                                                    << "保持原样" << 0640;
        // A disk with room for one page of bytes: less than the file needs.
        QTest::newRow("disk full over a file") << "full/out.pdf" << 0640 << true << failed << "磁盘已满" << 0640;
        QTest::newRow("sync fails") << "sync.pdf" << 0644 << true << failed << "磁盘读写出错" << 0644;
        QTest::newRow("the writer's memory runs out") << "memory.pdf" << 0 << true << failed << "内存不足" << 0;
        QTest::newRow("file not writable") << "out.pdf" << 0444 << true << failed << "不允许改写" << 0444;
        QTest::newRow("a folder of the name") << "folder.pdf" << 0 << true << failed << "文件夹" << 0755;
    }
    void outcomes()
    {
        QFETCH(QString, target);
        QFETCH(int, before);
        QFETCH(bool, drawn);
        QFETCH(int, outcome);
        QFETCH(QString, said);
        QFETCH(int, after);
        zoltest::TempProgramFolder folder;
        ScriptedDialogs dialogs;
        zoltest::PdfPrint print;
        const mode_t umaskWas = ::umask(022);
        const auto restore = qScopeGuard([umaskWas] { ::umask(umaskWas); });
        if (!target.isEmpty())
            print.pdfPath = folder.file(target);
        const QByteArray path = QFile::encodeName(print.pdfPath);
        const QByteArray disk = QFile::encodeName(folder.file(QStringLiteral("full")));
        if (target.startsWith(QStringLiteral("full/"))
            && (!QDir().mkdir(folder.file(QStringLiteral("full"))) || ::mount("tmpfs", disk, "tmpfs", 0, "size=4k") != 0))
            QSKIP("mounting a file system is not allowed here");
        const auto unmount = qScopeGuard([&] { ::umount2(disk.constData(), MNT_DETACH); });
        QVERIFY(target != QStringLiteral("folder.pdf") || QDir().mkdir(print.pdfPath));
        if (before) {
            QFile old(print.pdfPath);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3 && ::fchmod(old.handle(), mode_t(before)) == 0);
        }
        // A folder that may be read, not written, or a file of the user's
        // that may not be written in a folder that may; root passes every
        // permission, so the print tries them as nobody then.
        const bool locked = target.startsWith(QStringLiteral("locked/"));
        if (locked)
            QVERIFY(QDir().mkdir(folder.file(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner));
        const bool asNobody = (locked || before == 0444) && ::geteuid() == 0;
        if (asNobody)
            QVERIFY(::chmod(QFile::encodeName(folder.file(QString())).constData(), locked ? 0711 : 0777) == 0
                    && ::seteuid(65534) == 0);
        const QPageLayout layout(QPageSize(QPageSize::B5), QPageLayout::Portrait,
                                 QMarginsF(30, 20, 25, 25), QPageLayout::Millimeter);
        const failingwrites::Installed failing(target == QStringLiteral("sync.pdf") ? 2 : 0);  // write, sync
        struct rlimit sizeWas {}, onePage {4096, RLIM_INFINITY};   // the memory the writer writes into
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &sizeWas) == 0 && ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR);
        QVERIFY(target != QStringLiteral("memory.pdf") || ::setrlimit(RLIMIT_FSIZE, &onePage) == 0);
        const PrintOutcome got = printJob(nullptr, QStringLiteral("报告"), layout, PdfOffer{},
                                          [&](QPainter& p, QPrinter&) {
                                              p.drawText(QPointF(100, 100), QStringLiteral("中文"));
                                              return drawn;
                                          });
        if (asNobody)
            QVERIFY(::seteuid(0) == 0);
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &sizeWas) == 0);
        QCOMPARE(int(got), outcome);
        QCOMPARE(print.asked, 1);
        QCOMPARE(dialogs.count(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty()) {
            const QString prompt = dialogs.last().prompt;
            QVERIFY2(prompt.contains(said) && prompt.contains(shownPath(print.pdfPath)), qPrintable(prompt));
            QCOMPARE(dialogs.last().title, got == PrintOutcome::Printed ? QStringLiteral("信息")
                                                                          : QStringLiteral("出错信息"));
        }
        struct stat st {};
        QCOMPARE(!target.isEmpty() && ::stat(path.constData(), &st) == 0 ? int(st.st_mode & 07777) : 0, after);
        if (outcome == int(PrintOutcome::Printed))
            QVERIFY(QFileInfo(print.pdfPath).size() > 3);
        else if (before)
            QCOMPARE(dbtest::fileBytes(print.pdfPath), QByteArray("old"));
        const QFileInfo named(print.pdfPath);  // nothing but the file of the name is left in its folder
        QVERIFY(target.isEmpty() || named.dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                                            .filter(named.fileName()) == (after ? QStringList{named.fileName()} : QStringList()));
    }
};

ZOL_TEST(PrintingTest)
#include "tst_printing.moc"
