#include "records/dbbackup.h"

#include "platform/convert.h"
#include "platform/database.h"
#include "platform/enginefile.h"
#include "platform/datanotices.h"
#include "platform/dialogs.h"
#include "platform/partfiles.h"
#include "platform/paths.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QHash>
#include <QRegularExpression>
#include <QThread>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zol {

namespace {

// A connection of the engine's own, without the driver: the copies and the
// reading of a backup go row by row and page by page, where the driver's
// values would cost more than the work itself.
class RawFile {
public:
    RawFile(const QString& path, bool readOnly)
    {
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        rc_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busyWaitMilliseconds());
        for (const QString& pragma : extraConnectionPragmas())
            if (rc_ == SQLITE_OK)
                sqlite3_exec(db_, pragma.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    ~RawFile() { sqlite3_close_v2(db_); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    bool isOpen() const { return rc_ == SQLITE_OK; }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

class Statement {
public:
    Statement(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    int step() { return sqlite3_step(stmt_); }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column));
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

QSqlError engineError(sqlite3* h)
{
    return QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(h)), QSqlError::StatementError,
                     QString::number(sqlite3_extended_errcode(h)));
}

// The error a step of the online backup returned, which the engine keeps on
// neither connection until the backup is finished.
QSqlError stepError(int rc)
{
    return QSqlError(QString(), QString::fromUtf8(sqlite3_errstr(rc)), QSqlError::StatementError,
                     QString::number(rc));
}

// An error of the system (errno) in the engine's terms, so that the one
// function that words the engine's errors says it too.
QSqlError systemError(int err)
{
    int code = SQLITE_IOERR;
    if (err == ENOSPC || err == EDQUOT)
        code = SQLITE_FULL;
    else if (err == EACCES || err == EPERM || err == EROFS)
        code = SQLITE_CANTOPEN;
    return QSqlError(QString(), QString::fromLocal8Bit(std::strerror(err)), QSqlError::ConnectionError,
                     QString::number(code));
}

// The engine's code for one or more statements run straight through.
int runStatements(sqlite3* db, const QString& sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

bool exec(sqlite3* db, const QString& sql) { return runStatements(db, sql) == SQLITE_OK; }

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// A database file written under a passing name beside its target, through
// a connection of its own. Unless it is kept under the target's name, it is
// removed however the work ends, after its connection is closed (partfiles.h
// says why in that order). It is thrown away on any failure, so it needs no
// journal, which would be a file beside it that no list names.
class ScratchFile {
public:
    explicit ScratchFile(const QString& target)
        : part_(PartFile::besideTarget(target)), madeError_(part_ ? 0 : errno)
    {
        if (part_) {
            db_.emplace(part_->path(), false);
            if (db_->isOpen())
                exec(db_->handle(), QStringLiteral("PRAGMA journal_mode=OFF"));
        }
    }
    ~ScratchFile()
    {
        db_.reset();
        if (part_ && !kept_)
            QFile::remove(part_->path());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool isOpen() const { return db_ && db_->isOpen(); }
    sqlite3* handle() const { return db_ ? db_->handle() : nullptr; }
    // Why the file could not be made or opened.
    QSqlError openError() const { return part_ ? engineError(handle()) : systemError(madeError_); }

    // Closes the connection and gives the file the target's name in one
    // step: rename() replaces an existing file, so that the name holds
    // either the old file or the whole new one. The new one keeps the mode
    // the old one's owner gave it; a file new by name stays its owner's
    // alone, as the passing file was made.
    bool keepAs(const QString& target, QSqlError* error)
    {
        db_.reset();
        const QByteArray name = QFile::encodeName(target);
        struct stat replaced {};
        if (::stat(name.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode))
            ::fchmod(part_->handle(), replaced.st_mode & 0777);
        kept_ = std::rename(QFile::encodeName(part_->path()).constData(), name.constData()) == 0;
        if (!kept_)
            *error = systemError(errno);
        return kept_;
    }

private:
    std::unique_ptr<PartFile> part_;
    int madeError_;
    std::optional<RawFile> db_;
    bool kept_ = false;
};

// Takes the online backup b on from a step that returned rc to its end,
// some pages at a time so that the window can show how far it has come
// (from..to percent), and finishes it. SQLITE_OK when the whole copy is
// done, else the engine's error.
int stepToEnd(sqlite3_backup* b, int rc, const Progress& progress, int from, int to)
{
    while (rc == SQLITE_OK) {
        rc = sqlite3_backup_step(b, 4096);
        const int total = sqlite3_backup_pagecount(b);
        if (progress && total > 0)
            progress(from + int(qint64(to - from) * (total - sqlite3_backup_remaining(b)) / total));
    }
    const int finished = sqlite3_backup_finish(b);
    return rc == SQLITE_DONE ? finished : rc;
}

// The online backup from source to dest (from..to percent).
bool copyPages(sqlite3* dest, sqlite3* source, const Progress& progress, int from, int to,
               QSqlError* error)
{
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", source, "main");
    if (!b) {
        *error = engineError(dest);
        return false;
    }
    const int rc = stepToEnd(b, SQLITE_OK, progress, from, to);
    if (rc != SQLITE_OK)
        *error = stepError(rc);
    return rc == SQLITE_OK;
}

// The file under a connection, as the engine itself reads it.
sqlite3_file* fileOf(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return nullptr;
    return file;
}

// The file's change counter (header bytes 24 to 27): another value means
// another content.
quint32 changeCounter(sqlite3_file* file)
{
    unsigned char b[4] = {};
    if (file->pMethods->xRead(file, b, 4, 24) != SQLITE_OK)
        return 0;
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
}

// A copy of the bytes of a database file whose connection holds its
// exclusive lock (so that they are one committed state), read through that
// connection's own file: another descriptor of the file, once closed, would
// take this process's locks on it with it. Written under a passing name,
// readable by its owner alone (it holds the tests), through the engine's own
// file layer like every other file of a restore (so that a failure comes as
// the engine's code, a full disk say), and renamed when complete. size:
// the bytes to copy, where the engine's own figure is not the file's (it
// calls a one-byte file empty).
bool copyLockedFile(sqlite3_file* file, const QString& target, QSqlError* error, sqlite3_int64 size = -1)
{
    int rc = size >= 0 ? SQLITE_OK : file->pMethods->xFileSize(file, &size);
    if (rc != SQLITE_OK) {
        *error = stepError(rc);
        return false;
    }
    std::unique_ptr<PartFile> part = PartFile::besideTarget(target);
    if (!part) {
        *error = systemError(errno);
        return false;
    }
    rc = writeThroughEngine(part->path(), size, [file](char* buffer, int n, sqlite3_int64 at) {
        return file->pMethods->xRead(file, buffer, n, at);
    });
    bool ok = rc == SQLITE_OK;
    if (!ok)
        *error = stepError(rc);
    else if (std::rename(QFile::encodeName(part->path()).constData(), QFile::encodeName(target).constData()) != 0) {
        *error = systemError(errno);
        ok = false;
    }
    if (!ok)
        QFile::remove(part->path());
    return ok;
}

// Whether target is a name the engine keeps beside the database at live:
// its journal, its write-ahead log or their shared memory. It names them
// after the file that the database's name leads to through symbolic links
// (a data folder kept on another disk, say); the names beside the link are
// kept free too.
bool isEngineFileOf(const QString& live, const QString& target)
{
    const QFileInfo named(target);
    for (const QString& path : {live, QFileInfo(live).canonicalFilePath()}) {
        const QFileInfo database(path);
        if (path.isEmpty() || !isSameFile(database.absolutePath(), named.absolutePath()))
            continue;
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            if (named.fileName() == database.fileName() + QLatin1String(suffix))
                return true;
    }
    return false;
}

// The backup's table of tests, opened for reading the 21 fields.
struct BackupTests {
    QString table;   // as the file spells it
    int rows = 0;
};

// Whether an error of the engine says that the file is no database, or that
// its pages are damaged.
bool isDamage(int code)
{
    return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT;
}

// Said of a backup whose rows could not all be read.
QString damagedBackupText(const QString& backup)
{
    return QStringLiteral("备份文件 %1 已经损坏，其中的测试记录读不全，不能用它恢复。").arg(shownPath(backup));
}

// Reads what a backup file holds; *problem says what is wrong when false.
// With replaceable, the file is the database itself: *replaceable says
// whether it is no database of the program's (damaged, or of another
// layout), which a restore keeps aside and replaces; a read-only database
// does not speak of its journal.
bool openBackup(const RawFile& file, const QString& path, BackupTests* tests, QString* problem,
                bool* replaceable = nullptr)
{
    const QString shown = shownPath(path);
    auto notOurs = [&](const QString& why) {
        *problem = why;
        if (replaceable)
            *replaceable = true;
        return false;
    };
    // Called while the statement that failed is still there: finalizing it
    // would reset the connection's error.
    auto failed = [&](sqlite3* h) {
        const int code = sqlite3_extended_errcode(h);
        if (replaceable) {
            *replaceable = isDamage(code);
            *problem = describeDatabaseError(engineError(h), path, DatabaseWork::Restore);
        } else if (code == SQLITE_READONLY_ROLLBACK)
            *problem = QStringLiteral("文件 %1 没有写完：写它的程序在写入中途被停止了，"
                                      "旁边还留着它未完成的日志文件。")
                           .arg(shown);
        else if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT)
            *problem = QStringLiteral("文件 %1 不是本程序的数据库文件，或者已经损坏。").arg(shown);
        else
            *problem = describeDatabaseError(engineError(h), path);
        return false;
    };
    if (!file.isOpen())
        return failed(file.handle());

    // The first read shows whether the file is a database at all.
    Statement objects(file.handle(), QStringLiteral("SELECT type, name FROM sqlite_master"));
    if (!objects)
        return failed(file.handle());
    QString type;
    int rc;
    while ((rc = objects.step()) == SQLITE_ROW)
        if (objects.text(1).compare(testRecordTable(), Qt::CaseInsensitive) == 0) {
            tests->table = objects.text(1);
            type = objects.text(0);
        }
    if (rc != SQLITE_DONE)
        return failed(file.handle());
    if (tests->table.isEmpty())
        return notOurs(QStringLiteral("文件 %1 中没有“%2”表，不是本程序的数据库文件。").arg(shown, testRecordTable()));
    if (type != QLatin1String("table"))
        return notOurs(QStringLiteral("文件 %1 中的“%2”不是一个表，不是本程序的数据库文件。").arg(shown, tests->table));

    Statement columns(file.handle(), QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(tests->table)));
    if (!columns)
        return failed(file.handle());
    QStringList missing = testRecordFields();
    while ((rc = columns.step()) == SQLITE_ROW)
        for (int i = int(missing.size()) - 1; i >= 0; --i)
            if (missing[i].compare(columns.text(1), Qt::CaseInsensitive) == 0)
                missing.removeAt(i);
    if (rc != SQLITE_DONE)
        return failed(file.handle());
    if (!missing.isEmpty())
        return notOurs(QStringLiteral("文件 %1 的“%2”表缺少字段 %3，不是本程序的数据库文件。")
                           .arg(shown, tests->table, missing.join(QStringLiteral("、"))));

    Statement count(file.handle(), QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(tests->table)));
    if (!count || count.step() != SQLITE_ROW)
        return failed(file.handle());
    tests->rows = sqlite3_column_int(count.get(), 0);
    return true;
}

// The largest row key the current table has ever given, so that restored
// rows get keys that no window can remember for another row. SQLITE_OK, or
// the engine's code when the file could not be read, taken from the call
// that failed (a table or column that is not there is no failure: such a
// file simply has no keys of that kind).
int largestKeyUsed(sqlite3* db, qint64* largest)
{
    *largest = 0;
    // A statement that could not be prepared: SQLITE_ERROR says that what
    // it names is not there.
    auto prepareFailure = [db] {
        const int rc = sqlite3_extended_errcode(db);
        return rc == SQLITE_ERROR ? SQLITE_OK : rc;
    };
    Statement sequence(db, QStringLiteral("SELECT seq FROM main.sqlite_sequence WHERE name = ?1 COLLATE NOCASE"));
    if (!sequence && prepareFailure() != SQLITE_OK)
        return prepareFailure();
    int rc = SQLITE_DONE;
    if (sequence) {
        const QByteArray table = testRecordTable().toUtf8();
        sqlite3_bind_text(sequence.get(), 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
        while ((rc = sequence.step()) == SQLITE_ROW)
            *largest = qMax(*largest, sqlite3_column_int64(sequence.get(), 0));
        if (rc != SQLITE_DONE)
            return rc;
    }
    // A column of that name would hide the row number under it.
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        Statement max(db, QStringLiteral("SELECT max(%1) FROM main.%2")
                              .arg(QLatin1String(name), quoteIdentifier(testRecordTable())));
        if (!max) {
            if (prepareFailure() != SQLITE_OK)
                return prepareFailure();
            continue;
        }
        if ((rc = max.step()) != SQLITE_ROW)
            return rc;
        *largest = qMax(*largest, sqlite3_column_int64(max.get(), 0));
        Statement shadow(db, QStringLiteral("SELECT 1 FROM pragma_table_info(?1, 'main') WHERE name = ?2 COLLATE NOCASE"));
        const QByteArray table = testRecordTable().toUtf8();
        sqlite3_bind_text(shadow.get(), 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(shadow.get(), 2, name, -1, SQLITE_STATIC);
        if (shadow.step() != SQLITE_ROW)
            break;   // that was the row number itself
    }
    return SQLITE_OK;
}

// Whether a text is a date as a save stores it (yyyy-MM-dd, a real day).
bool isStoredDate(const char* s, int n)
{
    if (n != 10 || s[4] != '-' || s[7] != '-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9')
            return false;
    auto num = [&](int at, int len) {
        int v = 0;
        for (int i = at; i < at + len; ++i)
            v = v * 10 + (s[i] - '0');
        return v;
    };
    return QDate(num(0, 4), num(5, 2), num(8, 2)).isValid();
}

// Binds a value of the backup into slot of the insert as a save stores it:
// whole numbers for the scores, yyyy-MM-dd for the date. False with *why
// (what is wrong with the value of the field) when a save would refuse it.
bool bindConverted(sqlite3_stmt* insert, int slot, FieldKind kind, sqlite3_stmt* read, int column,
                   const QString& field, QString* why)
{
    const int type = sqlite3_column_type(read, column);
    if (type == SQLITE_NULL)
        return sqlite3_bind_null(insert, slot) == SQLITE_OK;
    if (type == SQLITE_BLOB) {
        *why = QStringLiteral("字段“%1”是二进制数据，不是文字").arg(field);
        return false;
    }
    // Texts stay valid until the next row is read, after the insert has run.
    if (kind == FieldKind::Integer && type == SQLITE_INTEGER) {
        const qint64 n = sqlite3_column_int64(read, column);
        if (n < INT32_MIN || n > INT32_MAX) {
            *why = refusedValueText(field, QString::number(n), ValueFault::OutOfRange);
            return false;
        }
        return sqlite3_bind_int64(insert, slot, n) == SQLITE_OK;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(read, column));
    const int bytes = sqlite3_column_bytes(read, column);
    if (kind == FieldKind::Text || (kind == FieldKind::Date && isStoredDate(text, bytes)))
        return sqlite3_bind_text(insert, slot, text, bytes, SQLITE_STATIC) == SQLITE_OK;
    ValueFault fault = ValueFault::OutOfRange;
    std::optional<QVariant> value;
    if (kind == FieldKind::Integer && type == SQLITE_FLOAT) {
        if (const auto n = toInt32(sqlite3_column_double(read, column)))
            value = QVariant(*n);
    } else {
        value = storedValue(kind, QString::fromUtf8(text, bytes), &fault);
    }
    if (!value) {
        *why = refusedValueText(field, QString::fromUtf8(text, qMin(bytes, 60)), fault);
        return false;
    }
    if (value->isNull())
        return sqlite3_bind_null(insert, slot) == SQLITE_OK;
    if (kind == FieldKind::Integer)
        return sqlite3_bind_int(insert, slot, value->toInt()) == SQLITE_OK;
    const QByteArray stored = value->toString().toUtf8();
    return sqlite3_bind_text(insert, slot, stored.constData(), int(stored.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// The name under which the backup is attached to the database's connection.
const QString kAttached = QStringLiteral("zolbackup");

bool copyRowByRow(sqlite3* live, const QString& livePath, const RawFile& backup,
                  const QString& backupPath, const BackupTests& tests, const QList<FieldKind>& kinds,
                  const QString& columns, int* rows, QString* message);
bool attachPlainBackup(sqlite3* live, const RawFile& in, const QString& path);

// Makes the next key of the new table come after last.
bool setSequence(sqlite3* live, qint64 last)
{
    exec(live, QStringLiteral("DELETE FROM main.sqlite_sequence"));
    Statement start(live, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?1, ?2)"));
    const QByteArray table = testRecordTable().toUtf8();
    sqlite3_bind_text(start.get(), 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(start.get(), 2, last);
    return start && start.step() == SQLITE_DONE;
}

// What zol_checked learns of the rows it is shown.
struct RowCheck {
    QList<FieldKind> kinds;        // of the fields, in the order of the values
    bool converted = false;   // a save would store a value otherwise, or refuse it
};

// Whether a save would store one of the values of a row otherwise than it
// is, or refuse it.
bool storedOtherwise(const QList<FieldKind>& kinds, int count, sqlite3_value** values)
{
    for (int i = 0; i < count; ++i) {
        const int type = sqlite3_value_type(values[i]);
        if (type == SQLITE_NULL)
            continue;
        switch (kinds[i]) {
        case FieldKind::Text:
            if (type == SQLITE_BLOB)
                return true;
            break;
        case FieldKind::Integer: {
            const qint64 n = sqlite3_value_int64(values[i]);
            if (type != SQLITE_INTEGER || n < INT32_MIN || n > INT32_MAX)
                return true;
            break;
        }
        case FieldKind::Date:
            if (type != SQLITE_TEXT
                || !isStoredDate(reinterpret_cast<const char*>(sqlite3_value_text(values[i])),
                                 sqlite3_value_bytes(values[i])))
                return true;
            break;
        }
    }
    return false;
}

// zol_checked(v1, ..., v21): true; notes in its RowCheck when a save would
// store one of the values otherwise, or refuse it.
void noteConverted(sqlite3_context* context, int count, sqlite3_value** values)
{
    auto* check = static_cast<RowCheck*>(sqlite3_user_data(context));
    if (!check->converted)
        check->converted = storedOtherwise(check->kinds, count, values);
    sqlite3_result_int(context, 1);
}

// Percent done of the replacement, from the engine's count of steps (some
// hundred for each stored test, its copy and its index entry together),
// which the engine reports also in the middle of one long statement.
struct OpsProgress {
    static constexpr int kEvery = 1 << 16;
    const Progress& progress;
    int from;
    int rows;
    int to;   // percent when the work is done
    qint64 ops = 0;
    static int handler(void* self)
    {
        auto* p = static_cast<OpsProgress*>(self);
        p->ops += kEvery;
        if (p->progress && p->rows > 0)
            p->progress(p->from + int(qMin<qint64>(p->to - p->from, (p->to - p->from) * p->ops / (qint64(p->rows) * 150))));
        return 0;
    }
};

// Fills the file that out writes (new, empty, of the program's own layout
// but for its indexes) with the rows of the backup, keys after lastKey, and
// makes the indexes. *message says what failed.
bool buildTests(sqlite3* out, const QString& livePath, const RawFile& backup,
                const QString& backupPath, const BackupTests& tests, const QStringList& indexes,
                qint64 lastKey, const Progress& progress, int from, int* rows, QString* message)
{
    auto engineFailed = [&](sqlite3* h, const QString& path) {
        *message = describeDatabaseError(engineError(h), path, DatabaseWork::Restore);
        return false;
    };
    if (progress)
        progress(from);
    OpsProgress ops{progress, from, tests.rows, 60};
    sqlite3_progress_handler(out, OpsProgress::kEvery, &OpsProgress::handler, &ops);
    const std::unique_ptr<sqlite3, void (*)(sqlite3*)> quiet(
        out, [](sqlite3* h) { sqlite3_progress_handler(h, 0, nullptr, nullptr); });
    // Attached before the transaction begins, which ATTACH cannot be inside
    // of; detached again however this ends.
    const bool attached = attachPlainBackup(out, backup, backupPath);
    const std::unique_ptr<sqlite3, void (*)(sqlite3*)> detach(attached ? out : nullptr, [](sqlite3* h) {
        exec(h, QStringLiteral("DETACH %1").arg(kAttached));
    });
    if (!exec(out, QStringLiteral("BEGIN")) || !setSequence(out, lastKey))
        return engineFailed(out, livePath);

    const QStringList& fields = testRecordFields();
    QList<FieldKind> kinds;
    {
        Statement info(out, QStringLiteral("PRAGMA main.table_info(%1)").arg(quoteIdentifier(testRecordTable())));
        QHash<QString, QString> declared;
        while (info && info.step() == SQLITE_ROW)
            declared.insert(info.text(1), info.text(2));
        for (const QString& f : fields)
            kinds << fieldKind(f, declared.value(f));
    }
    QStringList names;
    for (const QString& f : fields)
        names << quoteIdentifier(f);
    int count = 0;
    const QString columns = names.join(QLatin1Char(','));
    bool copied = false;
    if (attached) {
        // Where nothing is to be converted the engine copies the rows by
        // itself, several times faster than row by row; a file with a value
        // to convert or refuse goes row by row after all. Each row is checked
        // in the very statement that copies it, so that whatever another
        // program writes into the backup meanwhile, what is copied is what
        // was checked.
        RowCheck check{kinds};
        const QByteArray function = QByteArrayLiteral("zol_checked");
        if (sqlite3_create_function(out, function.constData(), int(kinds.size()), SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                    &check, &noteConverted, nullptr, nullptr)
            != SQLITE_OK)
            return engineFailed(out, livePath);
        const int inserted =
            runStatements(out, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%4 WHERE %5(%2)")
                         .arg(quoteIdentifier(testRecordTable()), columns, kAttached, quoteIdentifier(tests.table),
                              QString::fromLatin1(function)));
        sqlite3_create_function(out, function.constData(), int(kinds.size()), SQLITE_UTF8, nullptr, nullptr,
                                nullptr, nullptr);   // check goes out of scope
        // The new file is written, not read: damage the statement meets is
        // in the backup, whose check read only its layout and count.
        if (isDamage(inserted)) {
            *message = damagedBackupText(backupPath);
            return false;
        }
        if (inserted != SQLITE_OK)
            return engineFailed(out, livePath);
        count = sqlite3_changes(out);
        copied = !check.converted;
        if (!copied && !(exec(out, QStringLiteral("DELETE FROM main.%1").arg(quoteIdentifier(testRecordTable())))
                         && setSequence(out, lastKey)))
            return engineFailed(out, livePath);
    }
    if (!copied && !copyRowByRow(out, livePath, backup, backupPath, tests, kinds, columns, &count, message))
        return false;
    // The indexes come after the rows: sorting once costs less than
    // inserting each entry where it belongs.
    for (const QString& sql : indexes)
        if (!exec(out, sql))
            return engineFailed(out, livePath);
    if (!exec(out, QStringLiteral("COMMIT")))
        return engineFailed(out, livePath);
    *rows = count;
    return true;
}

// Reads the backup through its own connection and stores each row as a
// save would convert it; says which value a save would refuse.
bool copyRowByRow(sqlite3* live, const QString& livePath, const RawFile& backup,
                  const QString& backupPath, const BackupTests& tests, const QList<FieldKind>& kinds,
                  const QString& columns, int* rows, QString* message)
{
    const QStringList& fields = testRecordFields();
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    Statement read(backup.handle(), QStringLiteral("SELECT %1 FROM %2").arg(columns, quoteIdentifier(tests.table)));
    if (!read) {
        *message = QStringLiteral("无法读取备份文件 %1 中的测试记录。%2")
                       .arg(shownPath(backupPath), describeDatabaseError(engineError(backup.handle()), backupPath));
        return false;
    }
    Statement insert(live, QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                               .arg(quoteIdentifier(testRecordTable()), columns, marks.join(QLatin1Char(','))));
    if (!insert) {
        *message = describeDatabaseError(engineError(live), livePath, DatabaseWork::Restore);
        return false;
    }
    int count = 0;
    int rc;
    while ((rc = read.step()) == SQLITE_ROW) {
        for (int f = 0; f < fields.size(); ++f) {
            QString why;
            if (!bindConverted(insert.get(), f + 1, kinds[f], read.get(), f, fields[f], &why)) {
                *message = QStringLiteral("备份文件 %1 中第 %2 条测试记录的%3。")
                               .arg(shownPath(backupPath))
                               .arg(count + 1)
                               .arg(why);
                return false;
            }
        }
        if (insert.step() != SQLITE_DONE) {
            *message = describeDatabaseError(engineError(live), livePath, DatabaseWork::Restore);
            return false;
        }
        sqlite3_reset(insert.get());
        ++count;
    }
    if (rc != SQLITE_DONE) {
        *message = damagedBackupText(backupPath);
        return false;
    }
    *rows = count;
    return true;
}

// Attaches the backup to the connection that builds the new tests, when the
// engine can copy its rows itself: a file in the same encoding and not in
// WAL mode (whose reading would write beside it). False, and nothing
// attached, otherwise.
bool attachPlainBackup(sqlite3* live, const RawFile& in, const QString& path)
{
    auto pragma = [](sqlite3* h, const char* name) {
        Statement q(h, QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
        return q && q.step() == SQLITE_ROW ? q.text(0) : QString();
    };
    const QFileInfo info(path);
    if (pragma(in.handle(), "encoding") != pragma(live, "encoding")
        || pragma(in.handle(), "journal_mode").compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        return false;
    Statement attach(live, QStringLiteral("ATTACH ?1 AS %1").arg(kAttached));
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    sqlite3_bind_text(attach.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    return attach && attach.step() == SQLITE_DONE;
}

// Called just before a restore takes the lock (setBeforeRestoreLock).
std::function<void()>& beforeLockHook()
{
    static std::function<void()> hook;
    return hook;
}

// A name beside the database at path that no file has yet:
// "zol-<what>-<date>-<time>.mdb", with a number more when that is taken.
QString keptCopyPath(const QString& path, const QString& what)
{
    const QFileInfo info(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = info.absoluteDir().filePath(
        QStringLiteral("%1-%2-%3.%4").arg(info.completeBaseName(), what, stamp, info.suffix()));
    for (int i = 2; QFileInfo::exists(name); ++i)
        name = info.absoluteDir().filePath(QStringLiteral("%1-%2-%3-%4.%5")
                                               .arg(info.completeBaseName(), what, stamp)
                                               .arg(i)
                                               .arg(info.suffix()));
    return name;
}

// The room free for this user on the file system that holds folder, in
// bytes; -1 when it cannot be told.
qint64 freeRoom(const QString& folder)
{
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return -1;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

// Megabytes to one decimal, rounded up or down.
QString megabytes(qint64 bytes, bool up)
{
    const double tenths = double(bytes) / (1 << 20) * 10;
    return QString::number((up ? std::ceil(tenths) : std::floor(tenths)) / 10, 'f', 1);
}

// The superuser may write anything; a file or folder without write
// permission bits is still meant to be left alone (as the database does).
bool mayWrite(const QString& path)
{
    const QFileInfo info(path);
    return info.isWritable()
           && (info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

// Takes the exclusive lock of a database file as the engine's writes take
// it, waiting for another copy as long as a save would.
bool lockExclusive(sqlite3_file* file)
{
    QElapsedTimer waited;
    waited.start();
    for (int lock : {SQLITE_LOCK_SHARED, SQLITE_LOCK_RESERVED, SQLITE_LOCK_EXCLUSIVE}) {
        int rc;
        while ((rc = file->pMethods->xLock(file, lock)) == SQLITE_BUSY && waited.elapsed() < busyWaitMilliseconds())
            QThread::msleep(10);
        if (rc != SQLITE_OK) {
            file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
            return false;
        }
    }
    return true;
}

// The statements of the layout that make indexes: a restore makes them
// after the rows, which is faster than keeping them up to date row by row.
QStringList indexStatements()
{
    return recordTableStatements().filter(QRegularExpression(QStringLiteral("^CREATE\\s+INDEX")));
}

// Gives the new file of a restore the program's layout but for the indexes
// (made after the rows). It is thrown away on any failure and needs no
// journal; its index is sorted by helper threads. pageSize: the database's,
// or 0 for the engine's own.
bool prepareNewFile(sqlite3* out, int pageSize, const QStringList& indexes)
{
    const int sorters = qBound(0, int(std::thread::hardware_concurrency()) - 1, 4);
    bool made = exec(out, QStringLiteral("PRAGMA journal_mode=OFF"))
                && exec(out, QStringLiteral("PRAGMA synchronous=OFF"))
                && exec(out, QStringLiteral("PRAGMA threads=%1").arg(sorters))
                && (pageSize <= 0 || exec(out, QStringLiteral("PRAGMA page_size=%1").arg(pageSize)));
    for (const QString& sql : recordTableStatements())
        made = made && (indexes.contains(sql) || exec(out, sql));
    return made;
}

// The stored tests, or -1 when they cannot be counted.
qint64 testCount(sqlite3* db)
{
    Statement q(db, QStringLiteral("SELECT count(*) FROM main.%1").arg(quoteIdentifier(testRecordTable())));
    return q && q.step() == SQLITE_ROW ? sqlite3_column_int64(q.get(), 0) : -1;
}

// Whether the database at path is as it was when the restore took its
// lock, after a replacement that was given up: read by a connection that
// may write, whereupon the engine rolls back whatever the page copy wrote
// (as it does wherever it finds its journal beside a database), it must be
// whole, at the change counter it had then, and hold as many tests as the
// safety copy, when there is one.
bool broughtBack(const QString& path, quint32 counter, const QString& copy)
{
    const RawFile db(path, false);
    if (!db.isOpen() || !exec(db.handle(), QStringLiteral("BEGIN")))
        return false;
    const qint64 tests = testCount(db.handle());
    Statement check(db.handle(), QStringLiteral("PRAGMA integrity_check"));
    bool back = tests >= 0 && check && check.step() == SQLITE_ROW && check.text(0) == QLatin1String("ok")
                && fileOf(db.handle()) && changeCounter(fileOf(db.handle())) == counter;
    exec(db.handle(), QStringLiteral("ROLLBACK"));
    if (back && !copy.isEmpty()) {
        const RawFile kept(copy, true);
        back = kept.isOpen() && testCount(kept.handle()) == tests;
    }
    return back;
}

// Called when a restore gives up after it began to write (setBeforeRecoveryCheck).
std::function<void()>& recoveryHook()
{
    static std::function<void()> hook;
    return hook;
}

// What a restore reads of the database before it decides how to replace it,
// and the largest key its table has given (*lastKey).
BackupCheck probeDatabase(const QString& path, qint64* lastKey)
{
    BackupCheck check;
    *lastKey = 0;
    const QFileInfo info(path);
    // An empty file is given the table by the program, as a missing one is.
    if (!info.exists() || (info.isFile() && info.size() == 0)) {
        check.ok = true;
        return check;
    }
    const RawFile file(path, false);
    BackupTests tests;
    check.ok = openBackup(file, path, &tests, &check.problem, &check.replaceable);
    check.rows = tests.rows;
    if (!check.ok)
        return check;
    // The restore reads the largest key too, which only the rows' own pages hold.
    const int rc = largestKeyUsed(file.handle(), lastKey);
    if (rc != SQLITE_OK) {
        check.ok = false;
        check.replaceable = isDamage(rc);
        check.problem = describeDatabaseError(stepError(rc), path, DatabaseWork::Restore);
    }
    return check;
}

// Said when the restored tests would need keys beyond the largest the
// engine gives: how many still fit after the largest key used.
QString tooFewKeysText(const QString& path, qint64 lastKey, int rows)
{
    const qint64 left = std::numeric_limits<qint64>::max() - lastKey;
    if (left == 0)
        return QStringLiteral("数据库文件 %1 中的记录编号已经用尽，存不下备份中的 %2 条测试记录。").arg(shownPath(path)).arg(rows);
    return QStringLiteral("数据库文件 %1 中剩下的记录编号只够再存 %2 条测试记录，存不下备份中的 %3 条。")
        .arg(shownPath(path))
        .arg(left)
        .arg(rows);
}

// One restore, in the steps its header describes. Each step either goes on
// (true) or has written the outcome (false); run() is the one ending.
class Restore {
public:
    Restore(const QString& current, const QString& backup, const Progress& progress, const ReplaceQuestion& ask)
        : current_(current), backup_(backup), progress_(progress), ask_(ask)
    {
    }
    RestoreOutcome run();

private:
    bool checkBackup();
    bool probeExisting();
    bool checkRoom();
    bool replaceDamaged();
    bool openDatabase();
    bool makeNewFile();
    bool takeLock();
    bool buildWithSafetyCopy();
    bool copyPages();

    // The endings of a failure: before anything was written to the database,
    // and after (when the restore must first bring it back).
    bool unchanged(const QString& why);
    bool unchanged(const QSqlError& error) { return unchanged(describeDatabaseError(error, current_, DatabaseWork::Restore)); }
    bool giveUp(const QString& why);
    bool giveUp(const QSqlError& error) { return giveUp(describeDatabaseError(error, current_, DatabaseWork::Restore)); }

    const QString current_, backup_;
    const Progress& progress_;
    const ReplaceQuestion& ask_;
    RestoreOutcome outcome_;

    std::optional<RawFile> in_;       // the backup
    BackupTests tests_;
    bool existed_ = false;            // a database was there to keep a safety copy of
    BackupCheck existing_;
    qint64 lastKey_ = 0;              // the largest key the database's table has given
    bool encodedWide_ = false;        // the backup holds its texts in UTF-16

    std::optional<RawFile> live_;     // the database, written by the page copy
    sqlite3_file* file_ = nullptr;    // its file, whose lock the page copy holds
    QStringList indexes_;
    std::optional<ScratchFile> fresh_;   // the new file of the restored tests
    quint32 seen_ = 0;                // the database's change counter when locked
    // The page copy from the new file; finished before the new file's
    // connection closes (declared after it), on every way out.
    std::unique_ptr<sqlite3_backup, int (*)(sqlite3_backup*)> copier_{nullptr, &sqlite3_backup_finish};
    int stepped_ = SQLITE_OK;         // what the page copy's first step returned
};

RestoreOutcome Restore::run()
{
    if (checkBackup() && probeExisting() && checkRoom()
        && (existing_.replaceable ? replaceDamaged()
                                  : openDatabase() && makeNewFile() && takeLock() && buildWithSafetyCopy()
                                        && copyPages())) {
        if (progress_)
            progress_(100);
        announceDatabaseReplaced(QFileInfo(current_).absoluteFilePath());
        outcome_.result = RestoreOutcome::Result::Restored;
        outcome_.words = QStringLiteral("恢复完成：数据库中现在有 %1 条测试记录。").arg(outcome_.rows);
        if (!outcome_.kept.isEmpty())
            outcome_.words += existing_.replaceable
                                  ? QStringLiteral("原来不能使用的数据库文件已原样另存为 %1。").arg(shownPath(outcome_.kept))
                                  : QStringLiteral("恢复前的数据已另存为 %1。").arg(shownPath(outcome_.kept));
    }
    return outcome_;
}

bool Restore::unchanged(const QString& why)
{
    outcome_.result = RestoreOutcome::Result::Unchanged;
    outcome_.words = why + QStringLiteral("数据没有恢复，数据库文件 %1 保持原样。").arg(shownPath(current_));
    return false;
}

// The backup: not the database itself, a database of the program's layout
// whose tests can be counted.
bool Restore::checkBackup()
{
    if (isSameFile(current_, backup_)) {
        outcome_.words = QStringLiteral("所选文件就是正在使用的数据库文件 %1，请选择一个备份文件。").arg(shownPath(current_));
        return false;
    }
    removeLeftoverFiles(folderOf(current_));
    in_.emplace(backup_, true);
    QString problem;
    if (!openBackup(*in_, backup_, &tests_, &problem))
        return unchanged(problem);
    Statement encoding(in_->handle(), QStringLiteral("PRAGMA encoding"));
    encodedWide_ = encoding && encoding.step() == SQLITE_ROW && encoding.text(0).startsWith(QLatin1String("UTF-16"));
    return true;
}

// The database as the restore reads it: missing or empty, the program's
// own, or none of the program's (asked before it is replaced). Read by a
// connection that may write, so that the engine first undoes a write that
// was cut off.
bool Restore::probeExisting()
{
    const QFileInfo info(current_);
    if (info.exists() && !info.isFile())
        return unchanged(QStringLiteral("%1 不是一个文件，无法作为数据库文件使用。").arg(shownPath(current_)));
    existed_ = info.exists();
    existing_ = probeDatabase(current_, &lastKey_);
    if (existing_.replaceable) {
        if (!ask_)
            return unchanged(existing_.problem);
        if (!ask_(existing_.problem)) {
            outcome_.result = RestoreOutcome::Result::Declined;
            return false;
        }
        return true;
    }
    if (!existing_.ok)
        return unchanged(existing_.problem);
    if (lastKey_ > std::numeric_limits<qint64>::max() - tests_.rows)
        return unchanged(tooFewKeysText(current_, lastKey_, tests_.rows));
    return true;
}

// All that the restore writes is beside the database, and all of it is
// there at once at the end of the page copy: the new file (as large as the
// backup, half as large again where the backup's texts are UTF-16, which
// the new file holds as UTF-8: a Chinese character takes three bytes
// there), the safety copy and the engine's journal (each as large as the
// database at most), and the database grown to the new size. A damaged file
// is only kept and renamed over.
bool Restore::checkRoom()
{
    const qint64 have = existed_ ? QFileInfo(current_).size() : 0;
    const qint64 backupSize = QFileInfo(backup_).size();
    const qint64 made = encodedWide_ ? backupSize + backupSize / 2 : backupSize;
    const qint64 needed = existing_.replaceable ? made + have
                                                : made + 2 * have + have / 256 + qMax<qint64>(0, made - have);
    const qint64 room = freeRoom(folderOf(current_));
    if (room < 0 || needed <= room)
        return true;
    return unchanged(QStringLiteral("磁盘空间不足：恢复需要在 %1 所在的磁盘上使用约 %2 MB 的空间"
                                    "（新的数据库文件、现有数据的另存副本和替换时的临时数据），"
                                    "而这个磁盘只剩下 %3 MB。请先腾出磁盘空间再试。")
                         .arg(QDir::toNativeSeparators(folderOf(current_)), megabytes(needed, true),
                              megabytes(room, false)));
}

// The restore onto a database that is none of the program's: the page copy
// cannot go onto such a file, so the new file takes its name once the file
// is kept byte for byte beside it. Behind a symbolic link both happen at the
// file the link leads to, and the link stays. The file's lock is held
// throughout, so that no other copy writes into it meanwhile.
bool Restore::replaceDamaged()
{
    const QString target = QFileInfo(current_).isSymLink() ? QFileInfo(current_).canonicalFilePath() : current_;
    if (!mayWrite(target) || !mayWrite(folderOf(target)))
        return unchanged(stepError(SQLITE_READONLY));
    const RawFile held(target, false);
    // What keys it still shows; read before the lock, which the engine
    // would give up at the end of the read.
    largestKeyUsed(held.handle(), &lastKey_);
    if (lastKey_ > std::numeric_limits<qint64>::max() - tests_.rows)
        return unchanged(tooFewKeysText(current_, lastKey_, tests_.rows));
    sqlite3_file* file = fileOf(held.handle());
    if (!file || !lockExclusive(file))
        return unchanged(stepError(SQLITE_BUSY));
    const std::unique_ptr<sqlite3_file, void (*)(sqlite3_file*)> unlock(
        file, [](sqlite3_file* f) { f->pMethods->xUnlock(f, SQLITE_LOCK_NONE); });

    ScratchFile fresh(target);
    indexes_ = indexStatements();
    if (!fresh.isOpen())
        return unchanged(fresh.openError());
    if (!prepareNewFile(fresh.handle(), 0, indexes_))
        return unchanged(engineError(fresh.handle()));
    const QString keeping = damagedCopyPath(target);
    QSqlError error;
    if (!copyLockedFile(file, keeping, &error, QFileInfo(target).size()))
        return unchanged(QStringLiteral("无法先把原来的数据库文件原样另存（%1）。%2")
                             .arg(shownPath(keeping), describeDatabaseError(error, keeping, DatabaseWork::Restore)));
    // The engine's journal of the old file goes with it: beside the new
    // file it would be taken for the new file's own.
    const QString journal = target + QStringLiteral("-journal");
    const bool journalled = QFileInfo::exists(journal);
    auto moveJournal = [&](const QString& from, const QString& to) {
        return !journalled || std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    QString message;
    bool done = buildTests(fresh.handle(), current_, *in_, backup_, tests_, indexes_, lastKey_, progress_, 0,
                           &outcome_.rows, &message);
    if (!done)
        unchanged(message);
    else if (!moveJournal(journal, keeping + QStringLiteral("-journal")))
        done = unchanged(systemError(errno));
    else if (!fresh.keepAs(target, &error)) {
        moveJournal(keeping + QStringLiteral("-journal"), journal);
        done = unchanged(error);
    }
    if (!done)
        QFile::remove(keeping);
    else
        outcome_.kept = keeping;
    return done;
}

// The database's own connection, which receives the pages. A file, or a
// folder, that may not be written is said before anything is made beside it.
bool Restore::openDatabase()
{
    if (!mayWrite(folderOf(current_)) || (existed_ && !mayWrite(current_)))
        return unchanged(stepError(SQLITE_READONLY));
    if (!existed_) {
        const int made = createPrivateFile(current_);
        if (made < 0 && errno != EEXIST)
            return unchanged(systemError(errno));
        existed_ = made < 0;   // another copy made it just now: its tests are kept too
        if (made >= 0)
            ::close(made);
    }
    live_.emplace(current_, false);
    if (!live_->isOpen())
        return unchanged(engineError(live_->handle()));
    // As every connection of the program: each commit reaches the disk
    // before it returns, and the journal is a file beside the database.
    for (const char* pragma : {"PRAGMA synchronous=FULL", "PRAGMA journal_mode=DELETE"}) {
        const int rc = runStatements(live_->handle(), QLatin1String(pragma));
        if (rc != SQLITE_OK)
            return unchanged(stepError(rc));
    }
    file_ = fileOf(live_->handle());
    return file_ || unchanged(stepError(SQLITE_CANTOPEN));
}

// The tests are written into a new file of the program's own making beside
// the database, which then replaces the database's pages in one step of the
// engine's online backup: nothing of the backup's own layout, triggers or
// settings comes along. The new file goes however the restore ends.
bool Restore::makeNewFile()
{
    fresh_.emplace(current_);
    if (!fresh_->isOpen())
        return unchanged(fresh_->openError());
    int pageSize = 0;
    {
        Statement q(live_->handle(), QStringLiteral("PRAGMA page_size"));
        if (q && q.step() == SQLITE_ROW)
            pageSize = sqlite3_column_int(q.get(), 0);
    }
    indexes_ = indexStatements();
    return prepareNewFile(fresh_->handle(), pageSize, indexes_) || unchanged(engineError(fresh_->handle()));
}

// From the first step of the page copy to its last the copy holds the
// exclusive lock of the database: no other copy of the program can store a
// test meanwhile. What it saved before is in the safety copy, what it saves
// after goes into the restored data. The largest key used is read just
// before; should a save come between, the lock is given up and taken again.
bool Restore::takeLock()
{
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < 5; ++attempt) {
        {
            const RawFile reader(current_, false);
            rc = reader.isOpen() ? runStatements(reader.handle(), QStringLiteral("BEGIN")) : sqlite3_extended_errcode(reader.handle());
            if (rc == SQLITE_OK)
                rc = largestKeyUsed(reader.handle(), &lastKey_);
            if (rc != SQLITE_OK)
                return unchanged(stepError(rc));
            seen_ = changeCounter(fileOf(reader.handle()));
        }
        if (lastKey_ > std::numeric_limits<qint64>::max() - tests_.rows)
            return unchanged(tooFewKeysText(current_, lastKey_, tests_.rows));
        if (beforeLockHook())
            beforeLockHook()();
        copier_.reset(sqlite3_backup_init(live_->handle(), "main", fresh_->handle(), "main"));
        rc = copier_ ? sqlite3_backup_step(copier_.get(), 1) : sqlite3_extended_errcode(live_->handle());
        if ((rc != SQLITE_OK && rc != SQLITE_DONE) || changeCounter(file_) == seen_)
            break;
        // A save came between. The lock is given up first: while it is
        // held, not even a reader of this process may read the file.
        copier_.reset();
        rc = SQLITE_BUSY;
    }
    stepped_ = rc;
    // Until the page copy has its lock it has written nothing.
    if (!copier_ || (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return unchanged(stepError(rc));
    return rc == SQLITE_OK || rc == SQLITE_DONE || giveUp(stepError(rc));
}

// The safety copy is read through the locked file itself, beside the
// building of the new tests (the connection that receives the pages is not
// used until they come).
bool Restore::buildWithSafetyCopy()
{
    QString copy;
    QSqlError copyError;
    bool copied = true;
    std::thread copying;
    if (existed_) {
        copy = safetyCopyPath(current_);
        copied = false;
        copying = std::thread([&] { copied = copyLockedFile(file_, copy, &copyError); });
    }
    QString message;
    const bool built = buildTests(fresh_->handle(), current_, *in_, backup_, tests_, indexes_, lastKey_, progress_,
                                  0, &outcome_.rows, &message);
    if (copying.joinable())
        copying.join();
    if (!copied)
        return giveUp(QStringLiteral("无法先另存现有数据（%1）。%2")
                          .arg(shownPath(copy), describeDatabaseError(copyError, copy, DatabaseWork::Restore)));
    outcome_.kept = copy;
    return built || giveUp(message);
}

bool Restore::copyPages()
{
    const int rc = stepToEnd(copier_.release(), stepped_, progress_, 60, 100);
    if (rc != SQLITE_OK)
        return giveUp(stepError(rc));
    live_.reset();
    return true;
}

// From the first step of the page copy on, a failure may have left the
// database half written, with the engine's journal beside it to undo that.
// The restore makes the engine undo it and checks that the database is as
// it was before it says so; the safety copy goes only then. Otherwise the
// words say where the tests are.
bool Restore::giveUp(const QString& why)
{
    copier_.reset();
    if (recoveryHook())
        recoveryHook()();
    if (broughtBack(current_, seen_, outcome_.kept)) {
        if (!outcome_.kept.isEmpty())
            QFile::remove(outcome_.kept);
        outcome_.kept.clear();
        return unchanged(why);
    }
    outcome_.result = RestoreOutcome::Result::Unconfirmed;
    outcome_.words = why + QStringLiteral("数据没有恢复，而且无法确认数据库文件 %1 保持了原样。").arg(shownPath(current_));
    outcome_.words += outcome_.kept.isEmpty()
                          ? QStringLiteral("请关闭程序后重新打开，再查看其中的测试记录。")
                          : QStringLiteral("恢复前的全部测试记录在另存的文件 %1 中，请保留这个文件。").arg(shownPath(outcome_.kept));
    return false;
}

} // namespace

bool isSameFile(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

BackupCheck checkBackupFile(const QString& path)
{
    BackupCheck check;
    if (!QFileInfo(path).isFile()) {
        check.problem = QStringLiteral("找不到文件 %1。").arg(shownPath(path));
        return check;
    }
    const RawFile file(path, true);
    BackupTests tests;
    check.ok = openBackup(file, path, &tests, &check.problem);
    check.rows = tests.rows;
    return check;
}

BackupOutcome writeBackup(const QString& source, const QString& target, const Progress& progress)
{
    BackupOutcome outcome;
    auto refused = [&](const QString& why) {
        outcome.message = why;
        return outcome;
    };
    if (isSameFile(source, target))
        return refused(QStringLiteral("不能把数据备份到数据库文件 %1 本身，请另选一个文件。").arg(shownPath(target)));
    // The engine takes a file of such a name for its own and deletes it when
    // the database is next opened; a passing name is the program's to clean.
    if (isEngineFileOf(source, target))
        return refused(QStringLiteral("不能把数据备份到 %1：数据库引擎把这个名字的文件当作数据库文件 %2 的日志，"
                                      "下次打开数据库时会把它删除。请另选一个文件名。")
                           .arg(shownPath(target), shownPath(source)));
    if (PartFile::isPassingName(QFileInfo(target).fileName()))
        return refused(QStringLiteral("不能把数据备份到 %1：这种名字留给本程序写到一半的临时文件，"
                                      "这样的文件会被清理掉。请另选一个文件名。")
                           .arg(shownPath(target)));
    if (QFileInfo(target).isDir())
        return refused(QStringLiteral("不能把数据备份到 %1：这是一个文件夹，不能作为备份文件。请另选一个文件名。")
                           .arg(shownPath(target)));
    if (!QFileInfo(source).isFile())
        return refused(QStringLiteral("找不到数据库文件 %1，没有可以备份的数据。").arg(shownPath(source)));
    removeLeftoverFiles(folderOf(target));
    std::unique_ptr<Database> db = Database::OpenDatabase(source, &outcome.message);
    if (!db)
        return outcome;
    sqlite3* live = sqliteHandle(db->connection());

    // One read transaction over the count and the copy: both see the same
    // rows, and a save of another copy waits for the copy's end rather than
    // making it start again. The error is taken before its statement is
    // finalized, which would put another in its place.
    QSqlError error;
    bool read = exec(live, QStringLiteral("BEGIN"));
    if (read) {
        Statement q(live, QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(testRecordTable())));
        read = q && q.step() == SQLITE_ROW;
        if (read)
            outcome.rows = sqlite3_column_int(q.get(), 0);
        else
            error = engineError(live);
    }
    // Damage shown by the count does not stop the page copy, which reads
    // pages without looking into them: such a copy is the best there is.
    outcome.damaged = !read && isDamage(error.nativeErrorCode().toInt());
    const bool readable = read || outcome.damaged;
    // The page copy passes damaged pages on unseen: what it copies is read
    // as the engine reads a database, beside the copy (which it does not
    // slow down), on a connection of its own. It reads the same rows, since
    // no other copy of the program can commit while this connection holds
    // its read lock. A check that cannot be made vouches for nothing.
    QString verdict;
    std::thread checking;
    if (readable)
        checking = std::thread([&] {
            const RawFile reader(source, true);
            Statement check(reader.handle(), QStringLiteral("PRAGMA quick_check(1)"));
            if (reader.isOpen() && check && check.step() == SQLITE_ROW)
                verdict = check.text(0);
        });
    {
        ScratchFile copy(target);
        bool copied = readable && copy.isOpen();
        if (readable && !copied)
            error = copy.openError();
        copied = copied && copyPages(copy.handle(), live, progress, 0, 100, &error);
        if (checking.joinable())
            checking.join();
        outcome.damaged = outcome.damaged || verdict != QLatin1String("ok");
        outcome.written = copied && copy.keepAs(target, &error);
    }
    exec(live, QStringLiteral("ROLLBACK"));
    if (!outcome.written)
        return refused(QStringLiteral("备份没有完成，文件 %1 没有写入。%2")
                           .arg(shownPath(target), readable ? describeDatabaseError(error, target, DatabaseWork::Backup)
                                                            : describeDatabaseError(error, source)));
    if (outcome.damaged)
        outcome.message = QStringLiteral("数据库文件 %1 已经损坏：备份时检查它，发现了损坏的数据。备份文件 %2 已经写入，"
                                         "但其中也是这些损坏的数据，用它恢复时可能无法恢复全部测试记录。"
                                         "请保留数据库文件和这个备份文件。")
                              .arg(shownPath(source), shownPath(target));
    return outcome;
}

bool backupDatabase(const QString& source, const QString& target, int* rows, const Progress& progress)
{
    const BackupOutcome outcome = writeBackup(source, target, progress);
    if (!outcome.message.isEmpty())
        ErrorBox(outcome.message);
    if (rows)
        *rows = outcome.rows;
    return outcome.written && !outcome.damaged;
}

QString safetyCopyPath(const QString& path) { return keptCopyPath(path, QStringLiteral("恢复前")); }

QString damagedCopyPath(const QString& path) { return keptCopyPath(path, QStringLiteral("损坏")); }

BackupCheck checkDatabaseFile(const QString& path)
{
    qint64 lastKey = 0;
    return probeDatabase(path, &lastKey);
}

void setBeforeRestoreLock(std::function<void()> hook) { beforeLockHook() = std::move(hook); }

void setBeforeRecoveryCheck(std::function<void()> hook) { recoveryHook() = std::move(hook); }

RestoreOutcome restoreDatabase(const QString& current, const QString& backup, const Progress& progress,
                               const ReplaceQuestion& replace)
{
    return Restore(current, backup, progress, replace).run();
}

} // namespace zol
