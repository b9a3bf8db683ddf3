// The statistics windows: counts, means and sample deviations of the stored
// tests, cut to the cells' widths, and their prints.
#include "recordstest.h"

#include "platform/dbtestsupport.h"

#include "records/statswindows.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QLabel>

using namespace zol;
using namespace recordstest;

namespace {

// Three men, four women (one without scores), one test without a sex.
const QStringList kTests = {
    QStringLiteral("a 男 45 60 40 55"), QStringLiteral("b 男 50 55 45 50"),
    QStringLiteral("c 男 35 70 65 40"), QStringLiteral("d 女 40 65 60 45"),
    QStringLiteral("e 女 60 40 55 60"), QStringLiteral("f 女 55 50 50 35"),
    QStringLiteral("g 女 - - - -"),     QStringLiteral("h - 50 50 50 50"),
};

StatisticsWindowForm& window(StatsGroup group)
{
    if (group == StatsGroup::All)
        return frmzol10();
    if (group == StatsGroup::Men)
        return frmzol16();
    return frmzol15();
}

// The print layout, filled as a print fills it.
StatisticsForm& printLayout(StatsGroup group)
{
    if (group == StatsGroup::All)
        return frmzol12();
    if (group == StatsGroup::Men)
        return frmzol18();
    return frmzol17();
}

} // namespace

class StatisticsTest : public zoltest::WindowFixture {
    Q_OBJECT
private slots:
    void init() { startWindows(); }
    void cleanup() { stopWindows(); }

    // The text of a value: plain decimals, then only the cell's characters.
    void valueText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("chars");
        QTest::addColumn<QString>("text");
        QTest::newRow("mean 48.333...") << QVariant(145.0 / 3) << 5 << "48.33";
        QTest::newRow("mean 48.339") << QVariant(48.339) << 5 << "48.33";
        QTest::newRow("mean below 10") << QVariant(9.87654) << 5 << "9.876";
        QTest::newRow("whole mean") << QVariant(50.0) << 5 << "50";
        QTest::newRow("deviation 10.1234567") << QVariant(10.1234567) << 6 << "10.123";
        QTest::newRow("deviation below 10") << QVariant(9.87654321) << 6 << "9.8765";
        QTest::newRow("count") << QVariant(qlonglong(12)) << 5 << "12";
        QTest::newRow("six-digit count") << QVariant(qlonglong(123456)) << 0 << "123456";
        QTest::newRow("no value") << QVariant(QMetaType(QMetaType::Double)) << 6 << "";
    }
    void valueText()
    {
        QFETCH(QVariant, value);
        QFETCH(int, chars);
        QFETCH(QString, text);
        QCOMPARE(statisticsText(value, chars), text);
    }

    // Each window and its print against figures worked out by hand for the
    // stored tests; a statistic without a value leaves its cell empty and
    // the window opens. A count is shown whole, in a cell wide enough. Of
    // what a file from elsewhere holds in its score fields only the scores a
    // save would take count in the means and deviations.
    void windowFigures_data()
    {
        QTest::addColumn<QStringList>("tests");
        QTest::addColumn<QStringList>("after");   // run past the program on the stored tests
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("cells");
        QTest::newRow("300,000 tests")
            << QStringList() << QStringList{
                   "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 300000) "
                   "INSERT INTO 用户信息 (性别, 标准分P, 标准分E, 标准分N, 标准分L) "
                   "SELECT CASE WHEN k <= 150001 THEN '男' ELSE '女' END, 50, 50 + k % 2, 50, 50 FROM n"}
            << int(StatsGroup::All)
            << "Label3=300000 Label6=150001 Label9=149999 Label17=50 Label18=0 Label19=50.5 "
               "Label20=0.5000 Label21=50 Label22=0 Label23=50 Label24=0";
        // Counts of seven digits in cells laid out for five or six: whole, smaller.
        const QString millions = QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n "
            "WHERE k < %1) INSERT INTO 用户信息 (性别, 标准分E) SELECT CASE WHEN k <= 1000000 THEN '男' "
            "WHEN k <= 2000000 THEN '女' END, 50 FROM n");
        const QString means = " Label17= Label18= Label19=50 Label20=0 Label21= Label22= Label23= Label24=";
        QTest::newRow("2,000,001 tests") << QStringList() << QStringList{millions.arg(2000001)}
            << int(StatsGroup::All) << "Label3=2000001 Label6=1000000 Label9=1000000" + means;
        QTest::newRow("1,000,000 men") << QStringList() << QStringList{millions.arg(1000000)}
            << int(StatsGroup::Men) << "Label6=1000000" + means;
        QTest::newRow("scores in fields declared TEXT")
            << QStringList() << recordstest::declaredAllText() + QStringList{
                   "INSERT INTO 用户信息 (姓名, 性别, 标准分P, 标准分E, 标准分N, 标准分L) VALUES "
                   "('a', '男', '60', '50', '45', ' 40 '), ('b', '男', '70', '60', '55', '60.4'), "
                   "('c', '男', 'abc', '7O', '', 'x')"}
            << int(StatsGroup::Men)
            << "Label6=3 Label17=65 Label18=7.0710 Label19=55 Label20=7.0710 Label21=50 "
               "Label22=7.0710 Label23=50 Label24=14.142";
        QTest::newRow("all") << kTests << QStringList() << int(StatsGroup::All)
                             << "Label3=8 Label6=3 Label9=3 Label17=47.85 Label18=8.5912 "
                                "Label19=55.71 Label20=10.177 Label21=52.14 Label22=8.5912 "
                                "Label23=47.85 Label24=8.5912";
        QTest::newRow("men") << kTests << QStringList() << int(StatsGroup::Men)
                             << "Label6=3 Label17=43.33 Label18=7.6376 Label19=61.66 "
                                "Label20=7.6376 Label21=50 Label22=13.228 Label23=48.33 "
                                "Label24=7.6376";
        // The women's count includes the test without scores.
        QTest::newRow("women") << kTests << QStringList() << int(StatsGroup::Women)
                               << "Label9=4 Label17=51.66 Label18=10.408 Label19=51.66 "
                                  "Label20=12.583 Label21=55 Label22=5 Label23=46.66 "
                                  "Label24=12.583";
        QTest::newRow("no scores at all")
            << QStringList{"a 男 - - - -", "b 男 - - - -"} << QStringList() << int(StatsGroup::Men)
            << "Label6=0 Label17= Label18= Label19= Label20= Label21= Label22= Label23= Label24=";
        QTest::newRow("one score each")
            << QStringList{"a 女 40 - 60 -", "b 女 - 55 - 35"} << QStringList() << int(StatsGroup::Women)
            << "Label9=2 Label17=40 Label18= Label19=55 Label20= Label21=60 Label22= Label23=35 "
               "Label24=";
    }
    void windowFigures()
    {
        QFETCH(QStringList, tests);
        QFETCH(QStringList, after);
        QFETCH(int, group);
        QFETCH(QString, cells);
        storeTests(tests);
        {
            dbtest::RawConnection raw(databasePath());
            for (const QString& statement : after)
                QVERIFY(raw.exec(statement));
        }
        StatisticsWindowForm& w = window(StatsGroup(group));
        w.Show();
        for (const StatisticsForm* f : {static_cast<StatisticsForm*>(&w), &printLayout(StatsGroup(group))}) {
            QCOMPARE(f->cells(), cellMap(cells));
            for (const StatStatement& s : statisticsStatements(StatsGroup::All))
                if (const QLabel* l = f->*s.label)
                    QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                             qPrintable(f->objectName() + QLatin1Char(' ') + s.cell));
        }
        QCOMPARE(dialogs->count(), 0);
        QVERIFY(w.isVisible());
    }

    // A print shows what its window shows, also after the data changed and
    // the window was opened again; the layout itself is never shown.
    void printFollowsWindow_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("layout");
        QTest::newRow("all") << int(StatsGroup::All) << "frmzol12";
        QTest::newRow("men") << int(StatsGroup::Men) << "frmzol18";
        QTest::newRow("women") << int(StatsGroup::Women) << "frmzol17";
    }
    void printFollowsWindow()
    {
        QFETCH(int, group);
        QFETCH(QString, layout);
        zoltest::PdfPrint print;
        storeTests(kTests);
        for (const QString& more : {QString(), QStringLiteral("i 男 80 80 80 80")}) {
            if (!more.isEmpty()) {
                window(StatsGroup(group)).Command2_Click();
                storeTests({more, QStringLiteral("j 女 20 20 20 20")});
            }
            StatisticsWindowForm& w = window(StatsGroup(group));
            print.pdfPath = folder->file(layout + more.left(1) + QStringLiteral(".pdf"));
            w.Command1_Click();
            QVERIFY(QFileInfo(print.pdfPath).size() > 0);
            auto* sheet = static_cast<StatisticsForm*>(findLoaded(layout));
            QVERIFY(sheet);
            QVERIFY(!sheet->isVisible());
            QCOMPARE(sheet->cells(), w.cells());
        }
        QCOMPARE(print.asked, 2);
        QVERIFY(print.offered.title.contains(QStringLiteral("统计")));
        QCOMPARE(dialogs->count(), 2);  // where each file went
    }

    // A write cut off in a folder that may not be written: the window names
    // that cause (nothing was being saved), and its print gives nothing,
    // saying why again.
    void unfinishedWriteInAReadOnlyFolder()
    {
        storeTests(kTests);
        // The file and its journal as they are in the middle of a write.
        const QString cut = folder->file(QStringLiteral("cut"));
        {
            dbtest::RawConnection writer(databasePath());
            QVERIFY(writer.exec(QStringLiteral("PRAGMA cache_size=1")) && writer.exec(QStringLiteral("BEGIN IMMEDIATE"))
                    && writer.exec(QStringLiteral("UPDATE 用户信息 SET P评价 = hex(zeroblob(5000))")));
            for (const QString& end : {QString(), QStringLiteral("-journal")})
                QVERIFY(QFile::copy(databasePath() + end, cut + end));
        }
        for (const QString& end : {QString(), QStringLiteral("-journal")}) {
            QFile::remove(databasePath() + end);
            QVERIFY(QFile::rename(cut + end, databasePath() + end));
        }
        QVERIFY(QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::ExeOwner));
        const auto writable = qScopeGuard([&] { QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        zoltest::PdfPrint print;
        print.pdfPath = folder->file(QStringLiteral("统计.pdf"));
        frmzol16().Command1_Click();
        QCOMPARE(dialogs->count(), 2);   // at the window's load, and at its print
        for (const DialogCall& said : dialogs->calls)
            QVERIFY2(said.prompt.contains(QStringLiteral("撤销")) && !said.prompt.contains(QStringLiteral("保存")),
                     qPrintable(said.prompt));
        QCOMPARE(print.asked, 0);
    }
};

ZOL_TEST(StatisticsTest)
#include "tst_statistics.moc"
