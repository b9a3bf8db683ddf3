// The backup window: a backup gives back exactly the stored tests, and a
// restore from anything but a sound backup changes nothing.
#include "recordstest.h"

#include "failingwrites.h"

#include "platform/dbtestsupport.h"
#include "platform/partfiles.h"
#include "platform/paths.h"
#include "records/dbbackup.h"
#include "records/frmzol13.h"
#include "records/frmzol14.h"
#include "records/frmzol6.h"
#include "records/recordgrid.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStorageInfo>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

using namespace zol;
using namespace recordstest;

namespace {

// Enough tests with long texts for the file to span many pages.
void storeManyTests(int count)
{
    QStringList tests;
    for (int i = 0; i < count; ++i)
        tests << QStringLiteral("人%1 %2 %3 50 55 60").arg(i).arg(i % 2 ? "女" : "男").arg(30 + i % 40);
    storeTests(tests);
    dbtest::RawConnection raw(databasePath());
    QVERIFY(raw.exec(QStringLiteral("UPDATE 用户信息 SET P评价 = '1：' || hex(randomblob(300))")));
}

// The message boxes shown, file dialogs left out.
QList<DialogCall> messages(const ScriptedDialogs& dialogs)
{
    QList<DialogCall> m;
    for (const DialogCall& c : dialogs.calls)
        if (c.kind == DialogCall::Message)
            m << c;
    return m;
}

QStringList safetyCopies(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*恢复前*")}, QDir::Files);
}

// Percentages shown, and no dialog.
struct ShownProgress : ProgressDisplay {
    QList<int> shown;
    void begin(QWidget*, const QString&) override { shown.clear(); }
    void show(int percent) override { shown << percent; }
    void end() override {}
};

// A backup file made by hand: its 用户信息 made by the statements (%1 stands
// for the 21 fields), and two tests in it whose P score and date are given
// as SQL values. Triggers come after the tests.
void makeBackup(const QString& path, const QStringList& statements, const QString& p, const QString& date)
{
    dbtest::RawConnection raw(path);
    const QStringList triggers = statements.filter(QStringLiteral("TRIGGER"));
    for (QString sql : statements) {
        if (sql.contains(QLatin1String("%1")))
            sql = sql.arg(testRecordFields().join(QStringLiteral(", ")));
        QVERIFY2(triggers.contains(sql) || raw.exec(sql), qPrintable(sql));
    }
    const QString values = QStringLiteral("(%1, 12, 15, 9, 6, %2, 55, 60, 45, '1：甲', '2：乙', '3：丙', '4：丁', %3)");
    const QString subject = QStringLiteral("'%1', '男', 30, '大学', '汉族', '教师', 7, '门诊'");
    QVERIFY(raw.exec(QStringLiteral("INSERT INTO 用户信息 (%1) VALUES %2, %3")
                         .arg(testRecordFields().join(QStringLiteral(", ")),
                              values.arg(subject.arg(QStringLiteral("甲")), p, date),
                              values.arg(subject.arg(QStringLiteral("乙")), QStringLiteral("55"),
                                         QStringLiteral("'2026-03-07'")))));
    for (const QString& sql : triggers)
        QVERIFY(raw.exec(sql));
}

QVariant sqlValue(const QString& path, const QString& sql)
{
    dbtest::RawConnection raw(path);
    return raw.value(sql);
}

// Whether a connection that may not write reads the file: it may not when
// the engine's journal beside it still holds a write to undo.
bool readsAsItIs(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM 用户信息", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

} // namespace

class BackupTest : public zoltest::WindowFixture {
    Q_OBJECT
    ShownProgress progress;
private slots:
    void init()
    {
        startWindows();
        setProgressDisplay(&progress);
    }
    void cleanup()
    {
        setProgressDisplay(nullptr);
        stopWindows();
    }

    // Backup, changes, restore: the very rows of the backup are back, the
    // changed ones are in the safety copy, and a window that kept its
    // connection open reads the restored rows.
    void backupThenRestore()
    {
        storeManyTests(300);
        const QList<QStringList> original = dbtest::storedRows();
        const QString target = folder->file(QStringLiteral("备份"));
        DataBackup& panel = *frmzol14().DataBackup1;
        dialogs->fileAnswers = {target};
        QVERIFY(panel.Backup());
        QCOMPARE(dialogs->last().title, QStringLiteral("信息"));
        QCOMPARE(checkBackupFile(target + QStringLiteral(".mdb")).rows, 300);

        Frmzol13Form& grid = frmzol13();
        storeTests({QStringLiteral("后来 男 40 40 40 40")});
        dbtest::RawConnection(databasePath()).exec(QStringLiteral("DELETE FROM 用户信息 WHERE rowid < 10"));
        const QList<QStringList> changed = dbtest::storedRows();

        dialogs->clear();
        dialogs->fileAnswers = {target + QStringLiteral(".mdb")};
        dialogs->messageAnswers = {vbOK};
        QVERIFY(panel.Restore());
        const QList<DialogCall> shown = messages(*dialogs);
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].prompt.contains(QStringLiteral("中有 300 条测试记录，现有数据库中有 292 条")));
        QCOMPARE(shown[0].title, QStringLiteral("询问"));
        QCOMPARE(shown[1].title, QStringLiteral("信息"));
        QCOMPARE(dbtest::storedRows(), original);
        const QStringList copies = safetyCopies(folder->path());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(dbtest::storedRows(folder->file(copies.first())), changed);
        QVERIFY(grid.Data1->Refresh());
        QCOMPARE(grid.Data1->storedRowCount(), 300);
        QCOMPARE(grid.Data1->index(299, 1).data().toString(), QStringLiteral("人299"));
        QCOMPARE(progress.shown.last(), 100);
        QVERIFY(std::is_sorted(progress.shown.begin(), progress.shown.end()));
    }

    // Whatever else the backup's file carries, the restored zol.mdb is one
    // of the program's own making holding the backup's tests, under keys the
    // file never used before; one save stores one row, one delete removes one.
    void restoreCarriesOnlyTheTests_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("date");
        const QString table = QStringLiteral("CREATE TABLE 用户信息 (%1)");
        QTest::newRow("trigger that empties the table")
            << QStringList{table, QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON 用户信息 "
                                                 "BEGIN DELETE FROM 用户信息; END")}
            << "55" << "'2026-03-07'";
        QTest::newRow("column named rowid")
            << QStringList{QStringLiteral("CREATE TABLE 用户信息 (rowid, %1)")} << "55" << "'2026-03-07'";
        QTest::newRow("WAL mode")
            << QStringList{QStringLiteral("PRAGMA journal_mode=WAL"), table} << "55" << "'2026-03-07'";
        QTest::newRow("WITHOUT ROWID")
            << QStringList{QStringLiteral("CREATE TABLE 用户信息 (%1, PRIMARY KEY (姓名)) WITHOUT ROWID")}
            << "55" << "'2026-03-07'";
        QTest::newRow("UTF-16, a CHECK, another table and a view")
            << QStringList{QStringLiteral("PRAGMA encoding='UTF-16'"),
                           QStringLiteral("CREATE TABLE 用户信息 (%1, CHECK (性别 = '男'))"),
                           QStringLiteral("CREATE TABLE other (x)"),
                           QStringLiteral("CREATE VIEW seen AS SELECT 姓名 FROM 用户信息")}
            << "55" << "'2026-03-07'";
        QTest::newRow("numbers and dates as other texts")
            << QStringList{table} << "' 55.4'" << "'2026/3/7'";
    }
    void restoreCarriesOnlyTheTests()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, p);
        QFETCH(QString, date);
        const QString backup = folder->file(QStringLiteral("外来.mdb"));
        makeBackup(backup, statements, p, date);
        storeTests({QStringLiteral("旧1 男 1 1 1 1"), QStringLiteral("旧2 男 1 1 1 1"),
                    QStringLiteral("旧3 男 1 1 1 1")});
        const int usedKeys = 3;
        dbtest::RawConnection(databasePath()).exec(QStringLiteral("DELETE FROM 用户信息 WHERE rowid = 3"));

        dialogs->fileAnswers = {backup};
        dialogs->messageAnswers = {vbOK};
        QVERIFY(frmzol14().DataBackup1->Restore());
        QCOMPARE(dialogs->last().title, QStringLiteral("信息"));
        // Read before anything opens the file again (which sets its journal mode).
        const QByteArray header = dbtest::fileBytes(databasePath()).left(100);
        QCOMPARE(header.mid(18, 2), QByteArray("\x01\x01"));          // rollback journal
        QCOMPARE(header.mid(56, 4), QByteArray("\x00\x00\x00\x01", 4));   // UTF-8

        QList<QStringList> expected = dbtest::storedRows(backup);
        QCOMPARE(expected.size(), 2);
        expected[0][12] = QStringLiteral("55");
        expected[0][20] = QStringLiteral("2026-03-07");
        QCOMPARE(dbtest::storedRows(), expected);

        // The layout of a zol.mdb the program makes, and nothing more.
        const QString fresh = folder->file(QStringLiteral("fresh/zol.mdb"));
        QVERIFY(QDir().mkpath(QFileInfo(fresh).path()));
        QVERIFY(Database::OpenDatabase(fresh));
        const QString schema = QStringLiteral("SELECT group_concat(x, ';') FROM (SELECT type || name || "
                                              "ifnull(sql, '') AS x FROM sqlite_master ORDER BY 1)");
        QCOMPARE(sqlValue(databasePath(), schema), sqlValue(fresh, schema));
        QVERIFY(sqlValue(databasePath(), QStringLiteral("SELECT min(rowid) FROM 用户信息")).toInt() > usedKeys);

        QStringList woman = dbtest::sampleRecord(QStringLiteral("丙"));
        woman[1] = QStringLiteral("女");
        QVERIFY(dbtest::SaveForm().save(woman));
        QCOMPARE(dbtest::rowCount(), 3);
        auto db = Database::OpenDatabase();
        const QVariant key = db->OpenRecordset(keyedSelect(testRecordTable())).rowKey();
        QVERIFY(db->DeleteRow(testRecordTable(), key));
        QCOMPARE(dbtest::rowCount(), 2);
        QCOMPARE(messages(*dialogs).size(), 2);   // the question and the outcome
    }

    // Another copy of the program saving all through a restore: every save
    // it reports as stored is in the safety copy or in the restored data.
    void restoreWhileAnotherCopySaves()
    {
        storeManyTests(50);
        const QString backup = folder->file(QStringLiteral("备份.mdb"));
        QVERIFY(backupDatabase(databasePath(), backup));
        const int saves = 200;
        QProcess copy;
        copy.start(QStringLiteral(ZOL_SAVER), {databasePath(), QStringLiteral("乙"), QString::number(saves)});
        QTRY_VERIFY_WITH_TIMEOUT(dbtest::rowCount() > 60, 20000);
        const RestoreOutcome outcome = restoreDatabase(databasePath(), backup);
        QVERIFY(outcome.restored());
        const QString safety = outcome.kept;
        QVERIFY(copy.waitForFinished(60000));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QSet<QString> saved;
        for (const QString& file : {databasePath(), safety})
            for (const QStringList& row : dbtest::storedRows(file))
                if (row[0].startsWith(QStringLiteral("乙")))
                    saved << row[0];
        QCOMPARE(saved.size(), saves - copy.exitCode());
    }

    // Another program rewrites the backup while it is restored: at the first
    // report, after the file was checked and before its rows are copied, and
    // at every report after (while they are copied, which it must wait for).
    // What is stored is what a save would store of the rows as copied; a
    // value a save refuses refuses the restore.
    void backupRewrittenWhileRestored_data()
    {
        QTest::addColumn<QString>("rewrite");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<QString>("stored");   // 粗份P and 测试日期 of the first row
        QTest::newRow("values to convert") << "粗份P = 12.5, 测试日期 = '2024/1/5'" << true << "12 2024-01-05";
        QTest::newRow("a value refused") << "粗份P = 'abc'" << false << "";
    }
    void backupRewrittenWhileRestored()
    {
        QFETCH(QString, rewrite);
        QFETCH(bool, restored);
        QFETCH(QString, stored);
        storeManyTests(300);
        const QString backup = folder->file(QStringLiteral("备份.mdb"));
        QVERIFY(backupDatabase(databasePath(), backup));
        const QByteArray before = dbtest::fileBytes(databasePath());
        dbtest::RawConnection writer(backup);
        QVERIFY(writer.exec(QStringLiteral("PRAGMA busy_timeout=0")));
        QList<bool> written;
        const auto rewriting = [&](int) {
            written << writer.exec(QStringLiteral("UPDATE 用户信息 SET %1 WHERE rowid = 1").arg(rewrite));
        };
        QCOMPARE(restoreDatabase(databasePath(), backup, rewriting).restored(), restored);
        QVERIFY(written.value(0));
        const QString unchecked = QStringLiteral(
            "SELECT count(*) FROM 用户信息 WHERE typeof(粗份P) NOT IN ('integer', 'null') "
            "OR 测试日期 NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'");
        QCOMPARE(sqlValue(databasePath(), unchecked).toInt(), 0);
        if (restored)
            QCOMPARE(sqlValue(databasePath(), QStringLiteral("SELECT 粗份P || ' ' || 测试日期 FROM 用户信息 "
                                                             "ORDER BY rowid LIMIT 1")).toString(), stored);
        else
            QCOMPARE(dbtest::fileBytes(databasePath()), before);
    }

    // What a killed backup, restore or start of the program left is gone
    // after the next backup into that folder, whatever it holds; a file that
    // a running copy still writes, or one of the user's own, stays, whatever
    // it is called and holds.
    void leftoversRemoved_data()
    {
        QTest::addColumn<QString>("writer");   // what became of the process that wrote the file
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QString>("beside");   // the user's file named as the engine names a journal or log
        const QByteArray pages = QByteArray("SQLite format 3", 16) + QByteArray(8176, '\0');
        QTest::newRow("killed backup") << "killed" << pages << true << "-journal";
        QTest::newRow("killed keeping a damaged file's text") << "killed" << QByteArray("姓名,性别\n张三,男\n") << true
                                                             << "-wal";
        QTest::newRow("killed before writing") << "killed" << QByteArray() << true << "-journal";
        QTest::newRow("another copy still writes") << "running" << pages << false << "-journal";
        QTest::newRow("the user's database under a passing name") << "finished" << pages << false << "-wal";
        QTest::newRow("the user's file of zeros under a passing name") << "finished" << QByteArray(32768, '\0')
                                                                      << false << "-journal";
        QTest::newRow("a leftover's name taken by the user's file") << "replaced" << pages << false << "-journal";
        QTest::newRow("the user's file in place of the program's list") << "list replaced" << pages << false
                                                                        << "-journal";
    }
    void leftoversRemoved()
    {
        QFETCH(QString, writer);
        QFETCH(QByteArray, content);
        QFETCH(bool, gone);
        QFETCH(QString, beside);
        storeManyTests(5);
        // Another process writes a passing file and says its name; killed,
        // it runs no destructor and leaves what a killed program leaves.
        int report[2];
        QCOMPARE(::pipe(report), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            auto part = PartFile::besideTarget(folder->file(QStringLiteral("备份.mdb")));
            const QByteArray name = QFile::encodeName(part->path());
            const bool wrote = ::write(part->handle(), content.constData(), content.size()) == content.size()
                               && ::write(report[1], name.constData(), name.size()) == name.size();
            if (writer == QLatin1String("running"))
                ::pause();
            if (writer == QLatin1String("finished")) {
                QFile::remove(part->path());
                part.reset();
            }
            ::_exit(wrote ? 0 : 1);
        }
        const auto reap = qScopeGuard([pid] { ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0); });
        char name[4096];
        const QString path = QFile::decodeName(QByteArray(name, int(::read(report[0], name, sizeof name))));
        ::close(report[0]);
        ::close(report[1]);
        if (writer != QLatin1String("running"))
            QCOMPARE(::waitpid(pid, nullptr, 0), pid);
        // Besides it, the program's list of such files, while it names any.
        QStringList made = QDir(folder->path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
        made.removeAll(QFileInfo(path).fileName());
        const QString list = folder->file(made.value(0));
        // The user's own files, moved over the names the program used.
        const QString users = writer == QLatin1String("list replaced") ? list : path;
        if (writer != QLatin1String("killed") && writer != QLatin1String("running")) {
            QVERIFY(zoltest::writeFile(users + QStringLiteral(".new"), content));
            QCOMPARE(std::rename(QFile::encodeName(users + QStringLiteral(".new")).constData(),
                                 QFile::encodeName(users).constData()), 0);
        }
        QVERIFY(zoltest::writeFile(path + beside, "日志"));
        dialogs->fileAnswers = {folder->file(QStringLiteral("备份.mdb"))};
        QVERIFY(frmzol14().DataBackup1->Backup());
        QCOMPARE(!QFileInfo::exists(path), gone);
        QCOMPARE(dbtest::fileBytes(path + beside), QByteArray("日志"));
        if (users == list)
            QCOMPARE(dbtest::fileBytes(list), content);
    }

    // A file that is not a sound backup, or a restore the user cancels:
    // the database stays byte for byte as it was and no safety copy is made.
    void restoreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("text file") << "text" << "不是本程序的数据库文件";
        QTest::newRow("database without the table") << "no table" << "没有";
        QTest::newRow("table without a field") << "no field" << "缺少字段";
        QTest::newRow("a view named like the table") << "view" << "不是一个表";
        QTest::newRow("truncated copy") << "truncated" << "损坏";
        QTest::newRow("left unfinished") << "hot journal" << "停止";
        QTest::newRow("a score that is no number") << "score" << "粗份P";
        QTest::newRow("a name that is binary data") << "blob" << "姓名";
        QTest::newRow("a date that is none") << "date" << "测试日期";
        QTest::newRow("a damaged page in the table") << "damaged page" << "备份文件";
        QTest::newRow("a damaged page, values to convert") << "damaged page, values" << "备份文件";
        QTest::newRow("the database itself") << "itself" << "正在使用";
        QTest::newRow("a hard link to the database") << "link" << "正在使用";
        QTest::newRow("cancelled") << "cancel" << "";
        QTest::newRow("a read-only database") << "read-only file" << "是只读的，无法恢复数据";
        QTest::newRow("a folder that may not be written") << "read-only folder" << "不允许写入，无法恢复数据";
        QTest::newRow("a full disk") << "full" << "磁盘已满";
        QTest::newRow("the largest key taken") << "keys" << "记录编号已经用尽";
        QTest::newRow("two keys left") << "few keys" << "只够再存 2 条测试记录";
    }
    void restoreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        storeManyTests(200);
        QString chosen = folder->file(QStringLiteral("chosen.mdb"));
        const QMap<QString, QString> tables = {
            {QStringLiteral("no table"), QStringLiteral("CREATE TABLE other (x)")},
            {QStringLiteral("no field"), QStringLiteral("CREATE TABLE 用户信息 (姓名, 性别)")},
            {QStringLiteral("view"), QStringLiteral("CREATE VIEW 用户信息 AS SELECT 1")}};
        const QStringList refusedByDisk = {QStringLiteral("read-only file"), QStringLiteral("read-only folder"),
                                           QStringLiteral("full"), QStringLiteral("keys"), QStringLiteral("few keys")};
        const QMap<QString, QString> values = {{QStringLiteral("score"), QStringLiteral("粗份P = 'abc'")},
                                               {QStringLiteral("blob"), QStringLiteral("姓名 = x'00ff'")},
                                               {QStringLiteral("date"), QStringLiteral("测试日期 = '2026-13-45'")}};
        if (kind == QLatin1String("text")) {
            QVERIFY(zoltest::writeFile(chosen, "姓名,性别\n张三,男\n"));
        } else if (tables.contains(kind)) {
            QVERIFY(dbtest::RawConnection(chosen).exec(tables[kind]));
        } else if (kind == QLatin1String("itself")) {
            chosen = databasePath();
        } else if (kind == QLatin1String("link")) {
            QCOMPARE(::link(QFile::encodeName(databasePath()).constData(), QFile::encodeName(chosen).constData()), 0);
        } else if (kind.startsWith(QLatin1String("damaged page"))) {
            // The check counts the tests in the index; the page is one of
            // the table's own, met only when its rows are read.
            QVERIFY(backupDatabase(databasePath(), chosen));
            if (kind.endsWith(QLatin1String("values")))
                QVERIFY(dbtest::RawConnection(chosen).exec(QStringLiteral("UPDATE 用户信息 SET 粗份P = '7' WHERE rowid = 1")));
            const int page = sqlValue(chosen, QStringLiteral("SELECT pageno FROM dbstat WHERE name = '用户信息' "
                                                             "AND pagetype = 'leaf' LIMIT 1 OFFSET 20")).toInt();
            QByteArray bytes = dbtest::fileBytes(chosen);
            QVERIFY(page > 1);
            bytes.replace((page - 1) * 4096, 4096, QByteArray(4096, '\x5a'));
            QVERIFY(zoltest::writeFile(chosen, bytes));
            dialogs->messageAnswers = {vbOK};
        } else if (values.contains(kind)) {
            QVERIFY(backupDatabase(databasePath(), chosen));
            QVERIFY(dbtest::RawConnection(chosen).exec(
                QStringLiteral("UPDATE 用户信息 SET %1 WHERE rowid = 100").arg(values[kind])));
            dialogs->messageAnswers = {vbOK};
        } else if (kind == QLatin1String("hot journal")) {
            // A copy of a file and its journal in the middle of a write.
            dbtest::RawConnection writer(databasePath());
            QVERIFY(writer.exec(QStringLiteral("PRAGMA cache_size=1")));
            QVERIFY(writer.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY(writer.exec(QStringLiteral("UPDATE 用户信息 SET P评价 = P评价 || P评价")));
            QVERIFY(QFile::copy(databasePath(), chosen));
            QVERIFY(QFile::copy(databasePath() + QStringLiteral("-journal"), chosen + QStringLiteral("-journal")));
            QVERIFY(writer.exec(QStringLiteral("ROLLBACK")));
        } else if (refusedByDisk.contains(kind)) {
            QVERIFY(backupDatabase(databasePath(), chosen));
            dialogs->messageAnswers = {vbOK};
        } else {
            QVERIFY(backupDatabase(databasePath(), chosen));
            if (kind == QLatin1String("truncated")) {
                QFile f(chosen);
                QVERIFY(f.resize(f.size() / 2));
            }
            dialogs->messageAnswers = {vbCancel};
        }
        storeTests({QStringLiteral("后来 男 40 40 40 40")});
        if (kind.endsWith(QLatin1String("keys")))
            QVERIFY(dbtest::RawConnection(databasePath())
                        .exec(QStringLiteral("INSERT INTO 用户信息 (ID, 姓名) VALUES (%1, '外来')")
                                  .arg(std::numeric_limits<qint64>::max() - (kind == QLatin1String("keys") ? 0 : 2))));
        const QByteArray before = dbtest::fileBytes(databasePath());
        dialogs->fileAnswers = {chosen};
        {
            const QString locked = kind == QLatin1String("read-only file") ? databasePath() : folder->path();
            const auto permissions = QFile::permissions(locked);
            if (kind.startsWith(QLatin1String("read-only")))
                QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
            dbtest::PragmaScope full(kind == QLatin1String("full") ? QStringList{QStringLiteral("PRAGMA max_page_count=1")}
                                                                   : QStringList{});
            QVERIFY(!frmzol14().DataBackup1->Restore());
            QFile::setPermissions(locked, permissions);
        }
        QCOMPARE(messages(*dialogs).size(),
                 values.contains(kind) || refusedByDisk.contains(kind) || kind.startsWith(QLatin1String("damaged")) ? 2 : 1);
        if (kind != QLatin1String("cancel")) {
            const QString said = dialogs->last().prompt;
            QCOMPARE(dialogs->last().title, QStringLiteral("出错信息"));
            QVERIFY2(said.contains(says), qPrintable(said));
            if (kind.startsWith(QLatin1String("damaged page")))
                QVERIFY2(said.startsWith(QStringLiteral("备份文件 %1 已经损坏").arg(shownPath(chosen))), qPrintable(said));
            QCOMPARE(frmzol14().DataBackup1->outcomeLabel->text(), said);
            // Sentences of a restore's own, the cause first.
            QVERIFY2(!said.contains(QStringLiteral("这次的数据没有保存")) && !said.contains(QStringLiteral("not an error")),
                     qPrintable(said));
        }
        QCOMPARE(dbtest::fileBytes(databasePath()), before);
        QVERIFY(safetyCopies(folder->path()).isEmpty());
        QCOMPARE(QDir(folder->path()).entryList({QStringLiteral("*.part*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A restore whose n-th write fails, for every n until one goes through
    // (the writes of the engine's journal, of zol.mdb, of the new file and of
    // the safety copy), and with it every write after it (a disk that is
    // full): the backup is restored; or zol.mdb is byte for byte as it was,
    // readable as it is, and no safety copy is left; or the message says
    // that zol.mdb could not be shown to be as it was and names the safety
    // copy, which holds its tests. The next restore goes through and keeps
    // the tests zol.mdb held. Over a damaged zol.mdb the same holds of the
    // damaged file kept aside.
    void restoreFailingAtEveryWrite_data()
    {
        QTest::addColumn<bool>("andAfter");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("one write fails") << false << false;
        QTest::newRow("every write from then on fails") << true << false;
        QTest::newRow("one write fails, zol.mdb damaged") << false << true;
        QTest::newRow("every write from then on fails, zol.mdb damaged") << true << true;
    }
    void restoreFailingAtEveryWrite()
    {
        QFETCH(bool, andAfter);
        QFETCH(bool, damaged);
        storeManyTests(20);
        const QString backup = folder->file(QStringLiteral("备份.mdb"));
        QVERIFY(backupDatabase(databasePath(), backup));
        const QList<QStringList> restored = dbtest::storedRows();
        storeTests({QStringLiteral("后来 男 40 40 40 40")});
        const QList<QStringList> held = dbtest::storedRows();
        if (damaged) {
            const QByteArray sound = dbtest::fileBytes(databasePath());
            QVERIFY(zoltest::writeFile(databasePath(), sound.left(4096) + QByteArray(sound.size() - 4096, 'x')));
        }
        const QByteArray before = dbtest::fileBytes(databasePath());
        const QStringList keptNames{damaged ? QStringLiteral("*损坏*") : QStringLiteral("*恢复前*")};
        auto keptCopies = [&] { return QDir(folder->path()).entryList(keptNames, QDir::Files); };
        // A cache of a few pages, so that the engine writes pages of zol.mdb
        // in the middle of the page copy too, not only when it ends.
        const dbtest::PragmaScope smallCache({QStringLiteral("PRAGMA cache_size=2")});
        bool failed = true;
        int n = 0;
        while (failed) {
            ++n;
            QVERIFY(zoltest::writeFile(databasePath(), before));
            for (const QString& copy : keptCopies())
                QVERIFY(QFile::remove(folder->file(copy)));
            dialogs->clear();
            RestoreOutcome outcome;
            {
                failingwrites::Installed failing(n, andAfter);
                outcome = restoreDatabase(databasePath(), backup, {}, [](const QString&) { return true; });
                failed = failing.failed();
            }
            const bool done = outcome.restored();
            const QString said = outcome.words;
            const QByteArray text = QStringLiteral("write %1: %2").arg(n).arg(said).toUtf8();
            const char* at = text.constData();
            // Looked at before anything else opens zol.mdb (which would let
            // the engine undo a half-done write).
            QVERIFY2(dialogs->calls.isEmpty(), at);
            if (outcome.result == RestoreOutcome::Result::Unchanged) {
                QVERIFY2(said.contains(QStringLiteral("保持原样")) && outcome.kept.isEmpty(), at);
                QVERIFY2(dbtest::fileBytes(databasePath()) == before, at);
                QVERIFY2(damaged || readsAsItIs(databasePath()), at);
                QVERIFY2(keptCopies().isEmpty(), at);
            } else if (!done) {
                QVERIFY2(andAfter && said.contains(QStringLiteral("无法确认")), at);
                const QString kept = outcome.kept;
                QVERIFY2(kept.isEmpty() || said.contains(shownPath(kept)), at);
                QVERIFY2(kept.isEmpty() || dbtest::storedRows(kept) == held, at);
                if (!kept.isEmpty())
                    QVERIFY(QFile::remove(kept));
            }
            if (!done) {
                // The next restore, as the window makes it.
                dialogs->fileAnswers = {backup};
                dialogs->messageAnswers = {vbOK};
                QVERIFY2(frmzol14().DataBackup1->Restore(), at);
            }
            QCOMPARE(dbtest::storedRows(), restored);
            const QStringList copies = keptCopies();
            QCOMPARE(copies.size(), 1);
            if (damaged)
                QCOMPARE(dbtest::fileBytes(folder->file(copies.first())), before);
            else
                QCOMPARE(dbtest::storedRows(folder->file(copies.first())), held);
        }
        QVERIFY(n > (damaged ? 5 : 20));   // the writes of every file were among them
    }

    // A restore that gives up once it has begun to write (here at a value of
    // the backup that a save refuses), where rolling back does not bring
    // zol.mdb back as it was: each change below is caught by one check
    // alone. The restore does not say that zol.mdb is unchanged, and the
    // safety copy it names holds the tests zol.mdb held.
    void recoveryChecked_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("a test gone, the change counter set back") << "gone";
        QTest::newRow("a test changed") << "changed";
        QTest::newRow("a page of the table lost") << "page";
    }
    void recoveryChecked()
    {
        QFETCH(QString, meanwhile);
        storeManyTests(100);
        const QString backup = folder->file(QStringLiteral("备份.mdb"));
        QVERIFY(backupDatabase(databasePath(), backup));
        QVERIFY(dbtest::RawConnection(backup).exec(QStringLiteral("UPDATE 用户信息 SET 粗份P = 'abc' WHERE rowid = 90")));
        const QList<QStringList> held = dbtest::storedRows();
        const QString other = folder->file(QStringLiteral("other.mdb"));
        QVERIFY(QFile::copy(databasePath(), other));
        QByteArray bytes;
        if (meanwhile == QLatin1String("page")) {
            const int page = sqlValue(other, QStringLiteral("SELECT pageno FROM dbstat WHERE name = '用户信息' "
                                                            "AND pagetype = 'leaf' LIMIT 1 OFFSET 5")).toInt();
            QVERIFY(page > 1);
            bytes = dbtest::fileBytes(other).replace((page - 1) * 4096, 4096, QByteArray(4096, '\0'));
        } else {
            QVERIFY(dbtest::RawConnection(other).exec(meanwhile == QLatin1String("gone")
                                                          ? QStringLiteral("DELETE FROM 用户信息 WHERE rowid = 5")
                                                          : QStringLiteral("UPDATE 用户信息 SET 姓名 = '改' WHERE rowid = 5")));
            bytes = dbtest::fileBytes(other);
            if (meanwhile == QLatin1String("gone")) {
                const QByteArray counter = dbtest::fileBytes(databasePath()).mid(24, 4);
                bytes.replace(24, 4, counter).replace(92, 4, counter);
            }
        }
        const auto reset = qScopeGuard([] { setBeforeRecoveryCheck({}); });
        setBeforeRecoveryCheck([&] {
            QFile::remove(databasePath() + QStringLiteral("-journal"));
            QVERIFY(zoltest::writeFile(databasePath(), bytes));
        });
        const RestoreOutcome outcome = restoreDatabase(databasePath(), backup);
        QCOMPARE(outcome.result, RestoreOutcome::Result::Unconfirmed);
        QVERIFY2(outcome.words.contains(QStringLiteral("恢复前的全部测试记录在另存的文件 %1 中").arg(shownPath(outcome.kept))),
                 qPrintable(outcome.words));
        QCOMPARE(dbtest::storedRows(outcome.kept), held);
    }

    // A restore on a small file system: refused at once, with the figures,
    // when the room is too little from the start; brought back and said to
    // be unchanged when another program takes the room while it runs (the
    // page copy fails part-way), after which the next restore goes through.
    void restoreOnASmallDisk_data()
    {
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<bool>("takenMeanwhile");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("wide");   // the backup's texts Chinese, in UTF-16
        QTest::newRow("too little room") << QByteArray("8m") << false << "磁盘空间不足" << false;
        QTest::newRow("room taken meanwhile") << QByteArray("16m") << true << "磁盘已满" << false;
        QTest::newRow("too little room for UTF-16 texts") << QByteArray("13m") << false << "磁盘空间不足" << true;
    }
    void restoreOnASmallDisk()
    {
        QFETCH(QByteArray, size);
        QFETCH(bool, takenMeanwhile);
        QFETCH(QString, says);
        QFETCH(bool, wide);
        const QString backup = folder->file(QStringLiteral("备份.mdb"));
        QStringList layout{QStringLiteral("CREATE TABLE 用户信息 (%1)")};
        if (wide)
            layout.prepend(QStringLiteral("PRAGMA encoding='UTF-16'"));
        makeBackup(backup, layout, QStringLiteral("55"), QStringLiteral("NULL"));
        QVERIFY(dbtest::RawConnection(backup).exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 7000) "
                           "INSERT INTO 用户信息 (姓名, P评价) SELECT '人' || i, %1 FROM n")
                .arg(wide ? QStringLiteral("replace(hex(zeroblob(350)), '00', '中')") : QStringLiteral("hex(randomblob(350))"))));
        const QString disk = folder->file(QStringLiteral("disk"));
        const QByteArray mountPoint = QFile::encodeName(disk);
        if (!QDir().mkpath(disk) || ::mount("tmpfs", mountPoint, "tmpfs", 0, "size=" + size) != 0)
            QSKIP("mounting a file system is not allowed here");
        const auto reset = qScopeGuard([&] {
            setBeforeRestoreLock({});
            setProgramFolder(folder->path());
            ::umount2(mountPoint, MNT_DETACH);
        });
        setProgramFolder(disk);
        storeTests({QStringLiteral("旧1 男 1 1 1 1"), QStringLiteral("旧2 女 1 1 1 1")});
        const QByteArray before = dbtest::fileBytes(databasePath());
        const QString filler = folder->file(QStringLiteral("disk/filler"));
        bool filled = !takenMeanwhile;
        setBeforeRestoreLock([&] {
            if (std::exchange(filled, true))
                return;
            // Room for the new file and half of what zol.mdb grows by.
            qint64 left = QStorageInfo(disk).bytesAvailable() - QFileInfo(backup).size() * 3 / 2;
            QFile f(filler);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (const QByteArray block(1 << 16, 'x'); left > 0; left -= block.size())
                f.write(block);
        });
        const RestoreOutcome outcome = restoreDatabase(databasePath(), backup);
        const QString said = outcome.words;
        QVERIFY2(!outcome.restored() && said.contains(says) && said.contains(QStringLiteral("保持原样")), qPrintable(said));
        QCOMPARE(dbtest::fileBytes(databasePath()), before);
        // Nothing the restore made is left.
        QVERIFY(QFile::remove(filler) == takenMeanwhile);
        QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zol.mdb")});
        if (takenMeanwhile) {
            dialogs->fileAnswers = {backup};
            dialogs->messageAnswers = {vbOK};
            QVERIFY(frmzol14().DataBackup1->Restore());
            QCOMPARE(dbtest::rowCount(), 7002);
        }
    }

    // A database that is none of the program's (damaged anywhere, too short
    // to be one, another program's): the question says why, the backup is
    // restored, and the old file is kept byte for byte, readable by its
    // owner alone, under the name the outcome gives, beside the file that a
    // link leads to (the link stays). An empty file is simply restored over;
    // a refusal changes nothing.
    void restoreOverADamagedDatabase_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("asks");   // in the question
        QTest::newRow("overwritten with text") << "text" << "损坏";
        QTest::newRow("cut short") << "cut" << "损坏";
        QTest::newRow("garbage after the first page") << "garbage" << "损坏";
        QTest::newRow("random bytes over its last page") << "last page" << "损坏";
        QTest::newRow("random bytes over its table's root") << "page 2" << "损坏";
        QTest::newRow("with a journal beside it") << "journal" << "损坏";
        QTest::newRow("through a link") << "link" << "损坏";
        QTest::newRow("one byte") << "one byte" << "不是本程序的数据库文件";
        QTest::newRow("another program's database") << "other layout" << "不是本程序的数据库文件";
        QTest::newRow("empty") << "empty" << "现有数据库中有 0 条";
        QTest::newRow("replacing refused") << "refused" << "损坏";
    }
    void restoreOverADamagedDatabase()
    {
        QFETCH(QString, damage);
        QFETCH(QString, asks);
        storeManyTests(200);
        const QString backup = folder->file(QStringLiteral("备份.mdb"));
        QVERIFY(backupDatabase(databasePath(), backup));
        const QList<QStringList> expected = dbtest::storedRows();
        QString file = databasePath();
        if (damage == QLatin1String("link")) {
            QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("data")));
            file = folder->file(QStringLiteral("data/real.mdb"));
            QVERIFY(QFile::rename(databasePath(), file) && QFile::link(file, databasePath()));
        }
        QByteArray bytes = dbtest::fileBytes(file);
        const int page = 4096;
        QByteArray noise(page, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), page / 4);
        if (damage == QLatin1String("text"))
            bytes = "姓名,性别\n张三,男\n";
        else if (damage == QLatin1String("cut"))
            bytes.truncate(bytes.size() / 2);
        else if (damage == QLatin1String("garbage"))
            bytes = bytes.left(page) + QByteArray(bytes.size() - page, 'x');
        else if (damage == QLatin1String("last page"))
            bytes.replace(bytes.size() - page, page, noise);
        else if (damage == QLatin1String("one byte"))
            bytes = "x";
        else if (damage == QLatin1String("empty"))
            bytes.clear();
        else if (damage == QLatin1String("other layout")) {
            QVERIFY(QFile::remove(file) && dbtest::RawConnection(file).exec(QStringLiteral("CREATE TABLE 客户 (名字)")));
            bytes = dbtest::fileBytes(file);
        } else
            bytes.replace(page, page, noise);
        QVERIFY(zoltest::writeFile(file, bytes));
        if (damage == QLatin1String("journal"))
            QVERIFY(zoltest::writeFile(file + QStringLiteral("-journal"), noise));
        dialogs->fileAnswers = {backup};
        dialogs->messageAnswers = {damage == QLatin1String("refused") ? vbCancel : vbOK};
        QCOMPARE(frmzol14().DataBackup1->Restore(), damage != QLatin1String("refused"));
        const QList<DialogCall> shown = messages(*dialogs);
        QVERIFY2(shown[0].prompt.contains(asks), qPrintable(shown[0].prompt));
        const QStringList keptAside = QDir(QFileInfo(file).path()).entryList({QStringLiteral("*损坏*")}, QDir::Files);
        if (damage == QLatin1String("refused")) {
            QCOMPARE(dbtest::fileBytes(file), bytes);
            QVERIFY(keptAside.isEmpty());
            return;
        }
        QCOMPARE(shown.size(), 2);
        QCOMPARE(dbtest::storedRows(), expected);
        QVERIFY(!QFileInfo::exists(file + QStringLiteral("-journal")));
        QCOMPARE(QFileInfo(databasePath()).isSymLink(), damage == QLatin1String("link"));
        if (damage == QLatin1String("empty"))
            return;
        const QString kept = QRegularExpression(QStringLiteral("另存为 (.+)。$")).match(shown[1].prompt).captured(1);
        QCOMPARE(keptAside, QStringList{QFileInfo(kept).fileName()});
        QCOMPARE(dbtest::fileBytes(kept), bytes);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(kept).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }

    // A damaged database still gives its copy, under the name asked for,
    // but the backup says that the database is damaged, never that it is
    // complete: damage in the table's pages, which its count does not read,
    // and in its index, which the count reads. The message shows only once
    // the progress box is gone, so that the box never comes up over it
    // (after its half second) and takes the keys.
    void backupOfADamagedDatabase_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("the last page") << "last";
        QTest::newRow("the table's root page") << "table";
        QTest::newRow("the index's root page") << "index";
    }
    void backupOfADamagedDatabase()
    {
        QFETCH(QString, page);
        storeManyTests(200);
        int number = sqlValue(databasePath(), QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = '%1' "
                                                             "AND tbl_name = '用户信息'")
                                                  .arg(page == QLatin1String("index") ? "index" : "table"))
                         .toInt();
        const int size = sqlValue(databasePath(), QStringLiteral("PRAGMA page_size")).toInt();
        QByteArray bytes = dbtest::fileBytes(databasePath());
        if (page == QLatin1String("last"))
            number = int(bytes.size() / size);
        QRandomGenerator random(7);
        for (qsizetype i = qsizetype(number - 1) * size; i < qsizetype(number) * size; ++i)
            bytes[i] = char(random.bounded(256));
        QVERIFY(zoltest::writeFile(databasePath(), bytes));
        setProgressDisplay(nullptr);   // the program's own
        struct Watching : ScriptedDialogs {
            int progressBoxes = 0;
            int message(const QString& prompt, int style, const QString& title) override
            {
                for (QWidget* w : QApplication::topLevelWidgets())
                    progressBoxes += qobject_cast<QProgressDialog*>(w) != nullptr;
                return ScriptedDialogs::message(prompt, style, title);
            }
        } watching;
        const QString target = folder->file(QStringLiteral("备份.mdb"));
        watching.fileAnswers = {target};
        QVERIFY(!frmzol14().DataBackup1->Backup());
        QCOMPARE(watching.progressBoxes, 0);
        const QString said = watching.last().prompt;
        QVERIFY2(said.contains(QStringLiteral("损坏")) && said.contains(shownPath(databasePath()))
                     && !said.contains(QStringLiteral("备份完成")), qPrintable(said));
        QCOMPARE(frmzol14().DataBackup1->outcomeLabel->text(), said);
        QVERIFY(QFileInfo::exists(target));
    }

    // The backup window's count follows the database: a delete in the
    // browser shows when the window comes to the front again. While a
    // restore holds the database, coming to the front reads nothing.
    void backupWindowCountFollowsTheDatabase()
    {
        storeManyTests(6);
        const QString backup = folder->file(QStringLiteral("备份.mdb"));
        QVERIFY(backupDatabase(databasePath(), backup));
        Frmzol14Form& window = frmzol14();
        window.Show();
        frmzol6().Show();
        QVERIFY(QTest::qWaitForWindowActive(&frmzol6()));
        dialogs->messageAnswers = {vbOK};
        frmzol6().Command1->click();   // 删除
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QString shown = window.DataBackup1->fileLabel->text();
        QVERIFY2(shown.contains(QStringLiteral("现有测试记录 5 条")), qPrintable(shown));

        struct Activating : ShownProgress {
            QStringList seen;
            void show(int) override
            {
                QEvent front(QEvent::WindowActivate);
                QCoreApplication::sendEvent(&frmzol14(), &front);
                seen << frmzol14().DataBackup1->fileLabel->text();
            }
        } activating;
        setProgressDisplay(&activating);
        dialogs->fileAnswers = {backup};
        dialogs->messageAnswers = {vbOK};
        QVERIFY(window.DataBackup1->Restore());
        QVERIFY(!activating.seen.isEmpty());
        QCOMPARE(QSet<QString>(activating.seen.begin(), activating.seen.end()), QSet<QString>{shown});
    }

    // A program folder as deep as the engine lets zol.mdb lie (it keeps room
    // for the journal's name): the files the program has the engine open
    // beside zol.mdb fit there too, so that it is made, backed up and restored.
    void folderAtTheLongestPath()
    {
        const qsizetype longest = sqlite3_vfs_find(nullptr)->mxPathname - qsizetype(strlen("-journal"));
        QString deep = folder->path();
        auto left = [&] { return longest - QFile::encodeName(deep + QStringLiteral("/zol.mdb")).size(); };
        while (left() > 0) {   // names of up to 200 bytes, the last one filling what is left
            const qsizetype n = left() - 1 <= 200 ? left() - 1 : qMin<qsizetype>(200, left() - 3);
            deep += QLatin1Char('/') + QString(n, QLatin1Char('d'));
        }
        QVERIFY(QDir().mkpath(deep) && left() == 0);
        const auto reset = qScopeGuard([&] { setProgramFolder(folder->path()); });
        setProgramFolder(deep);
        storeTests({QStringLiteral("甲 男 50 50 50 50")});
        const QString backup = folder->file(QStringLiteral("备份.mdb"));
        QVERIFY(backupDatabase(databasePath(), backup));
        storeTests({QStringLiteral("乙 女 50 50 50 50")});
        QVERIFY(restoreDatabase(databasePath(), backup).restored());
        QCOMPARE(dbtest::rowCount(), 1);
    }

    // Another copy saves just as the restore is about to take its lock: the
    // restore reads the largest key again, so that no restored test takes
    // the key under which that copy's window knows its own.
    void saveJustBeforeTheLock()
    {
        storeManyTests(5);
        const QString backup = folder->file(QStringLiteral("备份.mdb"));
        QVERIFY(backupDatabase(databasePath(), backup));
        QVariant key;
        const auto reset = qScopeGuard([] { setBeforeRestoreLock({}); });
        setBeforeRestoreLock([&] {
            if (key.isValid())
                return;
            const auto other = Database::OpenDatabase();
            QVERIFY(other && other->InsertRow(testRecordTable(), {{QStringLiteral("姓名"), QStringLiteral("乙")}}, &key));
        });
        const RestoreOutcome outcome = restoreDatabase(databasePath(), backup);
        QVERIFY(outcome.restored());
        const QString safety = outcome.kept;
        QVERIFY(key.isValid());
        QVERIFY(sqlValue(databasePath(), QStringLiteral("SELECT min(rowid) FROM 用户信息")).toLongLong() > key.toLongLong());
        QCOMPARE(dbtest::storedRows(safety).last().first(), QStringLiteral("乙"));
    }

    // Where a backup may go: a new or an existing file, never the database
    // itself, a name the engine takes for its own (after the file that a
    // linked zol.mdb leads to, too), a folder, nor a folder that is not there.
    void backupTargets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("linked");   // zol.mdb a symbolic link to data/real.mdb
        QTest::addColumn<QString>("says");  // in the refusal
        QTest::newRow("new file") << "copy.mdb" << false << "";
        QTest::newRow("existing file replaced") << "old.mdb" << false << "";
        QTest::newRow("the database itself") << "zol.mdb" << false << "本身";
        QTest::newRow("a hard link to the database") << "link.mdb" << false << "本身";
        QTest::newRow("missing folder") << "no/such/copy.mdb" << false << "没有写入";
        QTest::newRow("the database's journal") << "zol.mdb-journal" << false << "日志";
        QTest::newRow("the database's write-ahead log") << "zol.mdb-wal" << false << "日志";
        QTest::newRow("the log's shared memory") << "zol.mdb-shm" << false << "日志";
        QTest::newRow("a folder") << "folder.mdb" << false << "文件夹";
        QTest::newRow("the linked file's journal") << "data/real.mdb-journal" << true << "日志";
        QTest::newRow("the linked file's write-ahead log") << "data/real.mdb-wal" << true << "日志";
        QTest::newRow("the link's journal") << "zol.mdb-journal" << true << "日志";
    }
    void backupTargets()
    {
        QFETCH(QString, target);
        QFETCH(bool, linked);
        QFETCH(QString, says);
        const bool written = says.isEmpty();
        if (linked) {
            QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("data")));
            QVERIFY(zoltest::writeFile(folder->file(QStringLiteral("data/real.mdb")), QByteArray()));
            QVERIFY(QFile::link(folder->file(QStringLiteral("data/real.mdb")), databasePath()));
        }
        storeManyTests(20);
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("folder.mdb")));
        QVERIFY(zoltest::writeFile(folder->file(QStringLiteral("old.mdb")), "old"));
        QCOMPARE(::link(QFile::encodeName(databasePath()).constData(),
                        QFile::encodeName(folder->file(QStringLiteral("link.mdb"))).constData()), 0);
        const QByteArray before = dbtest::fileBytes(databasePath());
        dialogs->fileAnswers = {folder->file(target)};
        QCOMPARE(frmzol14().DataBackup1->Backup(), written);
        QVERIFY(dialogs->calls.first().proposed.contains(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        QCOMPARE(messages(*dialogs).size(), 1);
        QCOMPARE(dialogs->last().title, written ? QStringLiteral("信息") : QStringLiteral("出错信息"));
        QVERIFY2(dialogs->last().prompt.contains(says), qPrintable(dialogs->last().prompt));
        if (written)
            QCOMPARE(dbtest::storedRows(folder->file(target)), dbtest::storedRows());
        else if (target.contains(QLatin1String(".mdb-")))
            QVERIFY(!QFileInfo::exists(folder->file(target)));
        QCOMPARE(dbtest::fileBytes(databasePath()), before);
        // No half-written copy, nor anything else of the program's, is left behind.
        QCOMPARE(QDir(folder->path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // The files that hold tests are their owner's alone, whatever the umask
    // would let others read; a file a backup replaces keeps its own mode.
    void filesForTheOwnerAlone_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("before");   // mode of a file at the backup's name; 0: none
        QTest::addColumn<int>("mode");
        QTest::newRow("a new database") << "zol.mdb" << 0 << 0600;
        QTest::newRow("a new backup") << "backup" << 0 << 0600;
        QTest::newRow("a backup over a file of the group") << "backup" << 0640 << 0640;
        QTest::newRow("a restore's safety copy") << "safety" << 0 << 0600;
    }
    void filesForTheOwnerAlone()
    {
        QFETCH(QString, file);
        QFETCH(int, before);
        QFETCH(int, mode);
        struct Umask {
            const mode_t was = ::umask(022);
            ~Umask() { ::umask(was); }
        } usual;
        storeManyTests(5);
        QString path = folder->file(QStringLiteral("备份.mdb"));
        if (before) {
            QVERIFY(zoltest::writeFile(path, "old"));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(before)), 0);
        }
        QVERIFY(backupDatabase(databasePath(), path));
        if (file == QLatin1String("safety"))
            path = restoreDatabase(databasePath(), path).kept;
        else if (file == QLatin1String("zol.mdb"))
            path = databasePath();
        struct stat made {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &made), 0);
        QCOMPARE(int(made.st_mode & 0777), mode);
    }
};

ZOL_TEST(BackupTest)
#include "tst_backup.moc"
