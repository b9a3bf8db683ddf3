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
// A current file that is no database any more, or whose pages are damaged,
// is kept byte for byte under a name of its own and the new file takes its
// place.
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
    bool damaged = false;   // not ok because it is no database or its pages are damaged
};

// Whether the file is an SQLite database whose 用户信息 is a table with the
// 21 fields, and how many rows it has. Reads only; changes nothing. The
// problem text says what is wrong with the file, not what cannot be done
// with it. Damage in rows that are not read shows only when they are.
BackupCheck checkBackupFile(const QString& path);

// The same for the database itself, read as a restore reads it. Opened so
// that it may be written: the engine first undoes a write that was cut off
// (its journal is its own business, never a reason to refuse the file).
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

// Replaces the tests of the database at current by those of the file
// backup, after keeping a safety copy of the current database beside it
// (*safety: its path, empty when there was no database). A damaged current
// file is refused unless replaceDamaged; then it is kept as it is under
// damagedCopyPath(), which *safety names. Reports a failure itself and
// returns false; then current is as it was, and neither a safety copy nor
// anything else the restore made is left, or (should current not be as it
// was) *safety names the safety copy, which holds its tests. *rows: the tests
// the database now holds. Refused at once when the disk has not the room.
bool restoreDatabase(const QString& current, const QString& backup, QString* safety = nullptr,
                     int* rows = nullptr, const Progress& progress = {}, bool replaceDamaged = false);

// For tests: called in every restore just before it takes the lock of the
// database (after it read the largest key, which a save at that moment
// makes it read again). Empty: nothing is called.
void setBeforeRestoreLock(std::function<void()> hook);

} // namespace zol
