// The database layer: the file, queries, and every way the file can fail.
#include "dbtestsupport.h"

#include "platform/paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zol;
using namespace dbtest;

// Opening the file: created when missing, kept as it is when present.
class DatabaseFileTest : public zoltest::WindowFixture {
    Q_OBJECT
private slots:
    void init() { startWindows(); }
    void cleanup() { stopWindows(); }

    void createsTheFileAndTableWhenMissing()
    {
        QVERIFY(!QFile::exists(databasePath()));
        {
            const auto db = Database::OpenDatabase();
            QVERIFY(db);
            const Recordset rs = db->OpenRecordset(QStringLiteral("SELECT * FROM 用户信息"));
            QVERIFY(rs.isValid());
            // The names every reader and writer uses, 粗份P included; the key is hidden.
            const QStringList names = QStringLiteral(
                "姓名 性别 年龄 文化 民族 职业 编号 来源 粗份P 粗分E 粗分N 粗分L "
                "标准分P 标准分E 标准分N 标准分L P评价 E评价 N评价 L评价 测试日期").split(QLatin1Char(' '));
            QCOMPARE(rs.fieldNames(), names);
            QCOMPARE(testRecordFields(), names);
            QVERIFY(rs.hasField(QStringLiteral("ID")));
            QVERIFY(rs.isBOF() && rs.isEOF());
        }
        QVERIFY(QFile::exists(databasePath()));
        QCOMPARE(rowCount(), 0);
        QCOMPARE(dialogs->count(), 0);
    }

    void reopensAnExistingFileAsItIs()
    {
        QVERIFY(SaveForm().save(sampleRecord(QStringLiteral("张三"))));
        const QByteArray before = fileBytes(databasePath());
        QVERIFY(Database::OpenDatabase());
        QCOMPARE(fileBytes(databasePath()), before);
        QCOMPARE(rowCount(), 1);
        QCOMPARE(dialogs->count(), 0);
    }

    void anEmptyFileGetsTheTable()
    {
        QVERIFY(zoltest::writeFile(databasePath(), QByteArray()));
        QCOMPARE(rowCount(), 0);
        QCOMPARE(dialogs->count(), 0);
    }

    // A program folder named in GBK, as an archive made on Chinese Windows
    // unpacks: the program's file names it in bytes, and zol.mdb is made
    // there, not in the folder the program was started from.
    void programFolderNamedInGbk()
    {
        const QByteArray gbk = QFile::encodeName(folder->path()) + "/\xB3\xCC\xD0\xF2";   // 程序
        QCOMPARE(::mkdir(gbk.constData(), 0700), 0);
        QTemporaryDir startedFrom;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(startedFrom.path()));
        setProgramFolder(folderOfFile(gbk + "/zolmiv"));
        const bool saved = SaveForm().save(sampleRecord(QStringLiteral("张三")));
        QDir::setCurrent(before);
        QVERIFY(saved);
        QCOMPARE(dialogs->count(), 0);
        QCOMPARE(::access((gbk + "/zol.mdb").constData(), F_OK), 0);
        QVERIFY(QDir(startedFrom.path()).isEmpty());
        QVERIFY(shownPath(databasePath()).endsWith(QStringLiteral("/程序/zol.mdb")));
    }

    void releasesItsConnections()
    {
        const int before = QSqlDatabase::connectionNames().size();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rowCount(), 0);
        QCOMPARE(QSqlDatabase::connectionNames().size(), before);
    }
};

// Queries as the windows write them.
class RecordsetTest : public zoltest::WindowFixture {
    Q_OBJECT
private slots:
    void init()
    {
        startWindows();
        SaveForm form;
        int n = 0;
        for (const QString& name : {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")})
            QVERIFY(form.save(sampleRecord(name, ++n)));
    }
    void cleanup() { stopWindows(); }

    void countQueryRunsAsWritten()
    {
        const auto db = Database::OpenDatabase();
        const Recordset rs = db->OpenRecordset(QStringLiteral("SELECT count(*) AS [mz1] FROM 用户信息;"));
        QVERIFY(rs.isValid());
        QCOMPARE(rs.Fields(QStringLiteral("mz1")).toInt(), 3);
        QCOMPARE(rs.Fields(QStringLiteral("MZ1")).toInt(), 3);
        QCOMPARE(db->OpenRecordset(QStringLiteral("SELECT count(*) AS [mz1] FROM 用户信息 WHERE 性别='女';"))
                     .Fields(QStringLiteral("mz1")).toInt(), 0);
    }

    void fieldNamesMatchWithoutCase()
    {
        const auto db = Database::OpenDatabase();
        const Recordset rs = db->OpenRecordset(QStringLiteral("SELECT * FROM 用户信息 ORDER BY ID"));
        QCOMPARE(rs.Fields(QStringLiteral("标准分p")).toInt(), 55);
        QCOMPARE(rs.Fields(QStringLiteral("粗份p")).toInt(), 12);
        QVERIFY(!rs.Fields(QStringLiteral("粗分P")).isValid());
        const Recordset avg = db->OpenRecordset(QStringLiteral("SELECT avg(标准分p) AS m FROM 用户信息"));
        QCOMPARE(avg.Fields(QStringLiteral("m")).toDouble(), 55.0);
    }

    void movesStopAtBothEnds()
    {
        const auto db = Database::OpenDatabase();
        Recordset rs = db->OpenRecordset(QStringLiteral("SELECT * FROM 用户信息 ORDER BY ID"));
        QCOMPARE(rs.RecordCount(), 3);
        QVERIFY(!rs.isBOF() && !rs.isEOF() && rs.rowKey().isValid());
        rs.MovePrevious();
        QVERIFY(rs.isBOF() && !rs.isEOF());
        QVERIFY(!rs.Fields(QStringLiteral("姓名")).isValid());
        rs.MovePrevious();   // no further than before the first row
        rs.MoveNext();
        QCOMPARE(rs.Fields(QStringLiteral("姓名")).toString(), QStringLiteral("甲"));
        rs.MoveLast();
        rs.MoveNext();
        QVERIFY(rs.isEOF() && !rs.isBOF());
        rs.MoveNext();       // no further than after the last row
        rs.MovePrevious();
        QCOMPARE(rs.Fields(QStringLiteral("姓名")).toString(), QStringLiteral("丙"));

        Recordset empty = db->OpenRecordset(QStringLiteral("SELECT * FROM 用户信息 WHERE 姓名 = ?"), {QStringLiteral("无")});
        QVERIFY(empty.isValid());
        QCOMPARE(empty.RecordCount(), 0);
        QVERIFY(empty.isBOF() && empty.isEOF());
        empty.MoveFirst();
        empty.MoveNext();
        QVERIFY(empty.isBOF() && empty.isEOF());
        QCOMPARE(empty.fieldNames(), testRecordFields());
    }

    void aFailingQueryIsReportedOnce()
    {
        const auto db = Database::OpenDatabase();
        const Recordset rs = db->OpenRecordset(QStringLiteral("SELECT nosuch FROM 用户信息"));
        QVERIFY(!rs.isValid());
        QVERIFY(rs.isBOF() && rs.isEOF());
        verifyOneError(*dialogs, {QStringLiteral("nosuch")});
        dialogs->clear();
        QVERIFY(!db->Execute(QStringLiteral("UPDATE nowhere SET x = 1")));
        verifyOneError(*dialogs);
    }
};

// Every way the file can let the program down: one message, a false result,
// and nothing already stored is lost or changed.
class DatabaseFailureTest : public zoltest::WindowFixture {
    Q_OBJECT
private slots:
    void init() { startWindows(); }
    void cleanup() { stopWindows(); }

    void missingFolder()
    {
        const QString path = folder->file(QStringLiteral("gone/zol.mdb"));
        QVERIFY(!SaveForm(path).save(sampleRecord(QStringLiteral("张三"))));
        verifyOneError(*dialogs, {QStringLiteral("文件夹")});
        QVERIFY(!QDir(folder->file(QStringLiteral("gone"))).exists());
    }

    // The engine takes paths of some 500 bytes at most: a folder beyond
    // that is named as the cause, with how long its path may be.
    void folderPathTooLong()
    {
        QString path = folder->path();
        while (QFile::encodeName(path).size() < 500)
            path += QLatin1Char('/') + QString(qMin<qsizetype>(100, 499 - path.size()), QLatin1Char('d'));
        QVERIFY(QDir().mkpath(path));
        const std::unique_ptr<Database> db = Database::OpenDatabase(path + QStringLiteral("/zol.mdb"));
        if (!db) {
            verifyOneError(*dialogs, {QStringLiteral("路径太长（500 字节）"), QStringLiteral("最长")});
            QVERIFY(QDir(path).isEmpty());
        }
    }

    void fileCannotBeCreated()
    {
        // No one may create files in /proc, not even the superuser.
        QVERIFY(!Database::OpenDatabase(QStringLiteral("/proc/zol.mdb")));
        verifyOneError(*dialogs, {QStringLiteral("无法创建")});
    }

    void creationFailsHalfWay()
    {
        {
            PragmaScope full({QStringLiteral("PRAGMA max_page_count=1")});
            QVERIFY(!Database::OpenDatabase());
            verifyOneError(*dialogs, {QStringLiteral("磁盘已满")});
        }
        // No half-made file is left behind to stand in the way next time.
        QVERIFY(!QFile::exists(databasePath()));
        QVERIFY(!QFile::exists(databasePath() + QStringLiteral("-journal")));
        QCOMPARE(rowCount(), 0);
    }

    void readOnlyFile()
    {
        QVERIFY(SaveForm().save(sampleRecord(QStringLiteral("张三"))));
        const QByteArray before = fileBytes(databasePath());
        QVERIFY(QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

        QVERIFY(!SaveForm().save(sampleRecord(QStringLiteral("李四"))));
        verifyOneError(*dialogs, {QStringLiteral("只读")});

        dialogs->clear();
        ShowForm browser;
        QVERIFY(browser.data.Refresh());   // reading still works
        QVERIFY(!browser.data.Delete());
        verifyOneError(*dialogs, {QStringLiteral("只读")});
        QCOMPARE(browser.data.RecordCount(), 1);

        QCOMPARE(rowCount(), 1);
        QCOMPARE(fileBytes(databasePath()), before);
        QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // The folder, not the file, stands in the way: the message says so.
    void readOnlyFolder()
    {
        QVERIFY(SaveForm().save(sampleRecord(QStringLiteral("张三"))));
        const QByteArray before = fileBytes(databasePath());
        const auto writable = QFile::permissions(folder->path());
        QVERIFY(QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::ExeOwner));
        const bool saved = SaveForm().save(sampleRecord(QStringLiteral("李四")));
        QFile::setPermissions(folder->path(), writable);
        QVERIFY(!saved);
        verifyOneError(*dialogs, {QStringLiteral("文件夹"), QStringLiteral("不允许写入")});
        QVERIFY(!dialogs->last().prompt.contains(QStringLiteral("只读")));
        QCOMPARE(fileBytes(databasePath()), before);
    }

    // A file that is there but not ours is refused, and left as it was.
    void foreignFileIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // the file's content, or
        QTest::addColumn<QString>("sql");        // a statement that makes it
        QTest::addColumn<QString>("openSays");
        QTest::addColumn<QStringList>("saveSays");
        QTest::newRow("not a database") << QByteArray(4096, 'x').prepend("这不是数据库") << QString()
                                        << QStringLiteral("不是有效的数据库文件") << QStringList();
        QTest::newRow("table missing") << QByteArray() << QStringLiteral("CREATE TABLE 其他 (x TEXT)")
                                       << QStringLiteral("用户信息") << QStringList{QStringLiteral("用户信息")};
    }
    void foreignFileIsLeftAlone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sql);
        QFETCH(QString, openSays);
        QFETCH(QStringList, saveSays);
        if (sql.isEmpty())
            QVERIFY(zoltest::writeFile(databasePath(), bytes));
        else
            QVERIFY(RawConnection(databasePath()).exec(sql));
        const QByteArray before = fileBytes(databasePath());

        QVERIFY(!Database::OpenDatabase());
        verifyOneError(*dialogs, {openSays});
        dialogs->clear();
        QVERIFY(!SaveForm().save(sampleRecord(QStringLiteral("张三"))));
        verifyOneError(*dialogs, saveSays);
        QCOMPARE(fileBytes(databasePath()), before);
    }

    void diskIsFull()
    {
        SaveForm form;
        for (int i = 1; i <= 3; ++i)
            QVERIFY(form.save(sampleRecord(QStringLiteral("人%1").arg(i), i)));
        {
            // The file may not grow by a single page.
            PragmaScope full({QStringLiteral("PRAGMA max_page_count=1")});
            QStringList big = sampleRecord(QStringLiteral("大"), 4);
            big[16] = QString(200000, QChar(0x6587));
            QVERIFY(!form.save(big));
            verifyOneError(*dialogs, {QStringLiteral("磁盘已满")});
        }
        QCOMPARE(rowCount(), 3);
        ShowForm browser;
        QVERIFY(browser.data.Refresh());
        QCOMPARE(browser.shown(), sampleRecord(QStringLiteral("人1"), 1));
        QVERIFY(browser.data.MoveLast());
        QCOMPARE(browser.shown(), sampleRecord(QStringLiteral("人3"), 3));
    }

    // A row another program stored under the largest key there is: a save
    // says that no key is left, not that the disk is full.
    void keysUsedUp()
    {
        QVERIFY(SaveForm().save(sampleRecord(QStringLiteral("张三"))));
        QVERIFY(RawConnection(databasePath())
                    .exec(QStringLiteral("INSERT INTO 用户信息 (ID, 姓名) VALUES (9223372036854775807, '外来')")));
        QVERIFY(!SaveForm().save(sampleRecord(QStringLiteral("李四"))));
        verifyOneError(*dialogs, {QStringLiteral("记录编号已经用尽")});
        QCOMPARE(rowCount(), 2);
    }

    // Another copy holds the file: the save waits for it, and only then says so.
    void fileIsLocked()
    {
        QVERIFY(SaveForm().save(sampleRecord(QStringLiteral("张三"))));
        PragmaScope shortWait({QStringLiteral("PRAGMA busy_timeout=300")});
        const auto other = Database::OpenDatabase();
        QVERIFY(other->BeginTrans());
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!SaveForm().save(sampleRecord(QStringLiteral("李四"))));
        QVERIFY(waited.elapsed() >= 250);
        verifyOneError(*dialogs, {QStringLiteral("锁定")});
        QVERIFY(other->Rollback());
        QCOMPARE(rowCount(), 1);
    }
};

// A 用户信息 table this program did not make, holding three tests: without
// the key column, with an ID of its own that is not the row number, with a
// column more, or with a field missing (which is named when a save needs it).
class ForeignTableTest : public zoltest::WindowFixture {
    Q_OBJECT
private slots:
    void init() { startWindows(); }
    void cleanup() { stopWindows(); }

    void worksLikeOurOwn_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("missing");
        QTest::newRow("the 21 fields alone") << QString() << QString();
        QTest::newRow("an ID of its own") << QStringLiteral("ADD COLUMN ID TEXT DEFAULT 'x'") << QString();
        QTest::newRow("a column more") << QStringLiteral("ADD COLUMN 备注 TEXT") << QString();
        QTest::newRow("a field missing") << QStringLiteral("DROP COLUMN 测试日期") << QStringLiteral("测试日期");
    }
    void worksLikeOurOwn()
    {
        QFETCH(QString, change);
        QFETCH(QString, missing);
        SaveForm ours;
        for (const QString& name : {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")})
            QVERIFY(ours.save(sampleRecord(name)));
        {
            RawConnection raw(databasePath());
            QVERIFY(raw.exec(QStringLiteral("CREATE TABLE t AS SELECT %1 FROM 用户信息 ORDER BY ID")
                                 .arg(testRecordFields().join(QLatin1Char(',')))));
            QVERIFY(raw.exec(QStringLiteral("DROP TABLE 用户信息")));
            QVERIFY(raw.exec(QStringLiteral("ALTER TABLE t RENAME TO 用户信息")));
            QVERIFY(change.isEmpty() || raw.exec(QStringLiteral("ALTER TABLE 用户信息 ") + change));
        }
        const QVariant layout = RawConnection(databasePath()).value(QStringLiteral("SELECT sql FROM sqlite_master"));
        if (!missing.isEmpty()) {
            QVERIFY(!SaveForm().save(sampleRecord(QStringLiteral("丁"))));
            verifyOneError(*dialogs, {missing});
            QCOMPARE(rowCount(), 3);
            return;
        }
        QVERIFY(SaveForm().save(sampleRecord(QStringLiteral("丁"))));
        SaveForm editor;
        QVERIFY(editor.data.Refresh());
        QVERIFY(editor.data.MoveNext());
        editor.box(QStringLiteral("姓名"))->setText(QStringLiteral("乙改"));
        QVERIFY(editor.data.Update());
        QVERIFY(editor.data.MoveNext());
        QVERIFY(editor.data.Delete());
        QCOMPARE(dialogs->count(), 0);
        verifyBrowsed({sampleRecord(QStringLiteral("甲")), sampleRecord(QStringLiteral("乙改")),
                       sampleRecord(QStringLiteral("丁"))});
        QCOMPARE(RawConnection(databasePath()).value(QStringLiteral("SELECT sql FROM sqlite_master")), layout);
    }
};

// Texts the engine would not store as they were typed. Half a surrogate
// pair stands for no character: it is stored as U+FFFD and its neighbours
// stay. A text too long for the engine (its limit lowered here, to keep the
// texts small) is refused, naming its field.
class AwkwardTextTest : public zoltest::WindowFixture {
    Q_OBJECT
private slots:
    void init() { startWindows(); }
    void cleanup() { stopWindows(); }

    void storedAsTypedOrRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // null: refused
        const QChar high(0xD83D), low(0xDE00), bad(QChar::ReplacementCharacter);
        const QString a = QStringLiteral("甲"), b = QStringLiteral("乙");
        QTest::newRow("lone first half") << a + high + b << a + bad + b;
        QTest::newRow("lone second half") << a + low + b << a + bad + b;
        QTest::newRow("first half last") << a + high << a + bad;
        QTest::newRow("halves reversed") << low + (high + b) << bad + (bad + b);
        QTest::newRow("a whole pair") << a + high + low + b << a + high + low + b;
        QTest::newRow("long, fits") << QString(10000, a[0]) << QString(10000, a[0]);   // 30,000 bytes
        QTest::newRow("Chinese, too long") << QString(20000, a[0]) << QString();
        QTest::newRow("Latin, too long") << QString(60000, QLatin1Char('a')) << QString();
    }
    void storedAsTypedOrRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const auto db = Database::OpenDatabase();
        sqlite3_limit(*static_cast<sqlite3* const*>(db->connection().driver()->handle().constData()),
                      SQLITE_LIMIT_LENGTH, 50000);
        QCOMPARE(db->InsertRow(testRecordTable(), {{QStringLiteral("姓名"), typed},
                                                   {QStringLiteral("性别"), QStringLiteral("男")}}),
                 !stored.isNull());
        if (stored.isNull()) {
            verifyOneError(*dialogs, {QStringLiteral("姓名"), QStringLiteral("太长")});
            QCOMPARE(rowCount(), 0);
            return;
        }
        const Recordset rs = db->OpenRecordset(QStringLiteral("SELECT * FROM 用户信息"));
        QCOMPARE(rs.Fields(QStringLiteral("姓名")).toString(), stored);
        QCOMPARE(rs.Fields(QStringLiteral("性别")).toString(), QStringLiteral("男"));
        QCOMPARE(dialogs->count(), 0);
    }
};

// Two copies of the program saving into one file at the same time, each
// through the data control as a result window does.
class TwoCopiesTest : public zoltest::WindowFixture {
    Q_OBJECT
private slots:
    void init() { startWindows(); }
    void cleanup() { stopWindows(); }

    void everySaveOfBothIsStored_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("one file") << true;
        QTest::newRow("both starting on a missing file") << false;
    }
    void everySaveOfBothIsStored()
    {
        QFETCH(bool, fileExists);
        if (fileExists)
            QCOMPARE(rowCount(), 0);   // makes the file
        const int perCopy = 300;
        const QStringList prefixes = {QStringLiteral("甲"), QStringLiteral("乙")};
        QProcess copies[2];
        for (int c = 0; c < 2; ++c)
            copies[c].start(QStringLiteral(ZOL_SAVER),
                            {databasePath(), prefixes[c], QString::number(perCopy)});
        QSet<QString> expected;
        for (int c = 0; c < 2; ++c) {
            QVERIFY(copies[c].waitForFinished(60000));
            QVERIFY2(copies[c].exitStatus() == QProcess::NormalExit && copies[c].exitCode() == 0,
                     copies[c].readAllStandardError().constData());
            for (int i = 1; i <= perCopy; ++i)
                expected << prefixes[c] + QString::number(i);
        }
        QSet<QString> names;
        for (const QStringList& row : storedRows())
            QVERIFY(!names.contains(row[0]) && (names << row[0], true));
        QCOMPARE(names, expected);
        // Nothing of the making is left beside the file.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{QStringLiteral("zol.mdb")});
    }
};

ZOL_TEST(DatabaseFileTest)
ZOL_TEST(RecordsetTest)
ZOL_TEST(DatabaseFailureTest)
ZOL_TEST(ForeignTableTest)
ZOL_TEST(AwkwardTextTest)
ZOL_TEST(TwoCopiesTest)

#include "tst_database.moc"
