// Files written under a passing name and renamed once whole: a backup, the
// safety copy of a restore, a new database, the new tests of a restore. A
// copy of the program that is killed while writing one leaves it behind;
// the next backup, restore or start-up removes it.
//
// The cleaner goes by what the program wrote down, never by a file's name
// or content alone: each passing file is entered, with its device and inode,
// in a list kept in its folder (".zolmiv-parts") as soon as it is made, and
// leaves the list when its writer is done with it. Only a file that is in
// that list under its own name and inode is ever removed, so that a file of
// the user's, whatever it is called and whatever it holds, stays.
//
// A passing name is short, ".zol<n>" (n below 1000): a database the engine
// opens under it, beside zol.mdb, has a path no longer than zol.mdb's own,
// so that every folder that can hold zol.mdb can hold it too. Such files
// get no journal of the engine's: nothing is left beside them that the
// list would not name.
//
// A writer holds an flock() lock on its file for as long as it writes, and
// the cleaner removes only files whose lock it can take, so that it never
// removes what another running copy is still writing. (flock() locks are
// apart from the fcntl() locks SQLite takes; but closing any descriptor of a
// file drops this process's fcntl() locks on it, so the cleaner never opens
// a file this process writes.)
//
// The files hold tests, so they are made readable and writable by their
// owner alone, whatever the umask lets others read.
#pragma once

#include <QString>
#include <memory>

namespace zol {

// Makes path, which must not exist yet, readable and writable by its owner
// alone (mode 0600, less what the umask takes away). Returns its descriptor,
// open for reading and writing, which the caller closes; -1 when the file
// could not be made (errno says why, EEXIST when it is there already).
int createPrivateFile(const QString& path);

// A file made new under a passing name, entered in its folder's list and
// locked until the object is destroyed. The writer renames it to its target
// or removes it before that; the destructor takes it off the list. Destroy
// it only after every connection of this process to the file is closed (see
// above).
class PartFile {
public:
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // A new file ".zol<n>" in the folder of target, with the first n free.
    static std::unique_ptr<PartFile> besideTarget(const QString& target);
    // Whether a file name is one besideTarget gives.
    static bool isPassingName(const QString& fileName);

    QString path() const { return path_; }
    // The descriptor it was made with, open for reading and writing.
    int handle() const { return fd_; }

private:
    PartFile(const QString& path, int fd, const QByteArray& entry);
    // Creates path, which must not exist yet, locks it and enters it in the
    // list. nullptr when that fails (errno says why).
    static std::unique_ptr<PartFile> create(const QString& path);
    QString path_;
    int fd_;
    QByteArray entry_;   // its line in the list; empty when it is not in one
};

// Removes from folder what killed backups, restores and database creations
// left behind, except files that a running copy still holds.
void removeLeftoverFiles(const QString& folder);

} // namespace zol
