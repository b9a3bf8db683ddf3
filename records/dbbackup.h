// Backing up and restoring the tests database, without any window.
//
// A backup is a consistent page copy made with SQLite's online backup while
// a read lock keeps other copies of the program from changing the file; it
// takes the chosen name only when whole.
//
// A restore carries only the tests: the rows of the backup's 用户信息, read
// by the 21 field names, checked and converted as a save converts them in
// one reading of the backup (what is copied is what was checked), go into a
// new file of the program's own layout, whose pages then replace those of
// the current file through the online backup; nothing else of the
// backup (triggers, other tables, journal mode, encoding, key columns)
// comes along. The exclusive lock of the current file is held from the
// safety copy to the end of the replacement, so that every save another
// copy reports as stored is in one of the two. A failure part-way through
// the replacement is undone by the engine (it rolls its journal back), and
// the restore checks that the database is as it was before it says so; the
// safety copy goes only then.
//
// A current file that is no database any more, whose pages are damaged or
// that has another layout is kept byte for byte under a name of its own and
// the new file takes its place (behind a link, at the file it leads to).
#pragma once

#include <QString>
#include <functional>

namespace zol {

// Told the percentage done (0 to 100) now and then during a long step.
using Progress = std::function<void(int percent)>;

// Whether two paths name one file (also through a link or a second name).
bool isSameFile(const QString& a, const QString& b);

// What a file holds that is to be restored from.
struct BackupCheck {
    bool ok = false;
    int rows = 0;       // stored tests, when ok
    QString problem;    // why the file cannot be used, when not ok
    // Not ok because the database is no database of the program's (no
    // database, damaged pages, another layout): a restore keeps it byte for
    // byte aside and puts the backup in its place.
    bool replaceable = false;
};

// Whether the file is an SQLite database whose 用户信息 is a table with the
// 21 fields, and how many rows it has. Reads only; changes nothing. The
// problem text says what is wrong with the file, not what cannot be done
// with it. Damage in rows that are not read shows only when they are.
BackupCheck checkBackupFile(const QString& path);

// The same for the database itself, read as a restore reads it. Opened so
// that it may be written: the engine first undoes a write that was cut off
// (its journal is its own business, never a reason to refuse the file). An
// empty file is a database without tests, as the program gives it its table.
BackupCheck checkDatabaseFile(const QString& path);

// What a backup did, and what the user is told of it.
struct BackupOutcome {
    bool written = false;   // the copy lies under the target's name
    bool damaged = false;   // the database, and so the copy, has damaged pages
    int rows = 0;           // the tests the copy holds (when it is not damaged)
    QString message;        // why nothing was written, or what the damaged copy is; empty otherwise
};

// Writes a copy of the database at source to target; an existing target is
// replaced only by a complete copy. A name that the engine or this program
// would later take for its own file and delete (zol.mdb-journal beside
// source, a passing name of partfiles.h) is refused. The copy is checked as
// the engine reads a database: a damaged database still gives its copy,
// said to be damaged. Shows nothing, so that the caller says it once its
// progress display is gone.
BackupOutcome writeBackup(const QString& source, const QString& target, const Progress& progress = {});

// The same, showing the failure or the damage in one error box. True when a
// sound copy was written; *rows: the tests it holds.
bool backupDatabase(const QString& source, const QString& target, int* rows = nullptr,
                    const Progress& progress = {});

// The file name of a safety copy made now beside the database at path.
QString safetyCopyPath(const QString& path);

// The file name of a damaged database kept now beside the database at path.
QString damagedCopyPath(const QString& path);

// What a restore did, told once: the backup window shows the words in its
// message box and in its outcome line alike.
struct RestoreOutcome {
    enum class Result {
        Restored,      // the database holds the backup's tests
        Unchanged,     // refused or failed; the database is as it was
        Unconfirmed,   // failed, and the database could not be shown to be as it was
        Declined,      // the user would not have a damaged database replaced
    };
    Result result = Result::Unchanged;
    int rows = 0;     // the tests the database now holds, when restored
    // The file kept beside the database: the safety copy, or the database
    // itself, byte for byte, when it was damaged; empty when none is left.
    QString kept;
    QString words;    // for the user: what happened, and where the data is
    bool restored() const { return result == Result::Restored; }
};

// Asked mid-way whether a database that is no database of the program's
// (problem says why) may be kept aside and replaced.
using ReplaceQuestion = std::function<bool(const QString& problem)>;

// Replaces the tests of the database at current by those of the file
// backup, after keeping a safety copy of the current database beside it.
// A damaged current file (or one of another layout) is replaced only when
// replace says yes (never without it); it is then kept as it is under
// damagedCopyPath(), beside the file a link leads to, and the link stays.
// When the restore fails, current is as it was and nothing the restore made
// is left; or, should current not be shown to be as it was, the outcome
// names the safety copy, which holds its tests. Refused at once when the
// disk has not the room. Shows no message itself.
RestoreOutcome restoreDatabase(const QString& current, const QString& backup, const Progress& progress = {},
                               const ReplaceQuestion& replace = {});

// For tests: called in every restore just before it takes the lock of the
// database (after it read the largest key, which a save at that moment
// makes it read again). Empty: nothing is called.
void setBeforeRestoreLock(std::function<void()> hook);

// For tests: called when a restore that has begun to write the database
// gives up, just before it checks that the database is as it was.
void setBeforeRecoveryCheck(std::function<void()> hook);

} // namespace zol
