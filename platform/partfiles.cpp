#include "platform/partfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zol {

namespace {

// The files of this process that are being written: the cleaner must not
// even open them. (Written from more than one thread.)
QSet<QString>& heldHere()
{
    static QSet<QString> paths;
    return paths;
}

QMutex& heldLock()
{
    static QMutex lock;
    return lock;
}

QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// The program's mark at the start of the names of its passing files.
const QLatin1String kMark("zol");

// The list of the passing files of one folder.
const QLatin1String kListName(".zolmiv-parts");
const QByteArray kListHeader("zolmiv passing files\n");

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A passing file's line in the list: its name, device and inode.
QByteArray entryOf(const QString& name, const struct stat& file)
{
    return QFile::encodeName(name) + ' ' + QByteArray::number(quint64(file.st_dev)) + ' '
           + QByteArray::number(quint64(file.st_ino));
}

// The list of one folder, open and locked while the object lives, so that
// the copies of the program change it one at a time. Not open when there is
// none (and none was to be made), or when a file of that name is not one the
// program wrote: that file is left as it is.
class PartList {
public:
    PartList(const QString& folder, bool make)
        : path_(QFile::encodeName(QDir(folder).absoluteFilePath(kListName)))
    {
        // Another copy may remove the list (its last line gone) while this
        // one waits for its lock: then the lock is on a file without a name.
        for (int tries = 0; tries < 100 && fd_ < 0; ++tries) {
            const int fd = ::open(path_.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (make ? O_CREAT : 0),
                                  S_IRUSR | S_IWUSR);
            if (fd < 0)
                return;
            struct stat held {}, named {};
            if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && ::stat(path_.constData(), &named) == 0
                && sameFile(held, named))
                fd_ = fd;
            else
                ::close(fd);
        }
        QByteArray content;
        char buffer[4096];
        ssize_t n;
        while (fd_ >= 0 && (n = ::pread(fd_, buffer, sizeof buffer, content.size())) > 0)
            content.append(buffer, int(n));
        if (fd_ >= 0 && !content.isEmpty() && !content.startsWith(kListHeader)) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0)
            return;
        for (const QByteArray& line : content.mid(kListHeader.size()).split('\n'))
            if (!line.isEmpty())
                lines << line;
    }
    ~PartList()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PartList(const PartList&) = delete;
    PartList& operator=(const PartList&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // Writes the lines back; a list without lines goes.
    bool save()
    {
        if (lines.isEmpty())
            return ::unlink(path_.constData()) == 0;
        const QByteArray content = kListHeader + lines.join('\n') + '\n';
        return ::pwrite(fd_, content.constData(), size_t(content.size()), 0) == content.size()
               && ::ftruncate(fd_, content.size()) == 0;
    }

    QList<QByteArray> lines;

private:
    QByteArray path_;
    int fd_ = -1;
};

} // namespace

int createPrivateFile(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

PartFile::PartFile(const QString& path, int fd, const QByteArray& entry) : path_(path), fd_(fd), entry_(entry)
{
    const QMutexLocker locker(&heldLock());
    heldHere().insert(path_);
}

PartFile::~PartFile()
{
    {
        const QMutexLocker locker(&heldLock());
        heldHere().remove(path_);
    }
    if (!entry_.isEmpty()) {
        PartList list(QFileInfo(path_).absolutePath(), false);
        if (list.isOpen() && list.lines.removeAll(entry_) > 0)
            list.save();
    }
    ::close(fd_);
}

std::unique_ptr<PartFile> PartFile::create(const QString& path)
{
    const QString abs = absolute(path);
    const QByteArray name = QFile::encodeName(abs);
    const int fd = createPrivateFile(abs);
    if (fd < 0)
        return nullptr;
    // A cleaner may have taken the file between its making and the lock;
    // then it is gone, and the name is free again for the next try.
    struct stat held {}, named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0
        || ::stat(name.constData(), &named) != 0 || !sameFile(held, named)) {
        ::close(fd);
        errno = EEXIST;
        return nullptr;
    }
    // Entered before anything is written into it. Where the list cannot be
    // kept (a file of the user's has its name), the file is written all
    // the same; only a kill would then leave it for the user to remove.
    QByteArray entry = entryOf(QFileInfo(abs).fileName(), held);
    PartList list(QFileInfo(abs).absolutePath(), true);
    list.lines << entry;
    if (!list.isOpen() || !list.save()) {
        const int error = errno;
        if (list.isOpen()) {
            ::unlink(name.constData());
            ::close(fd);
            errno = error;
            return nullptr;
        }
        entry.clear();
    }
    return std::unique_ptr<PartFile>(new PartFile(abs, fd, entry));
}

std::unique_ptr<PartFile> PartFile::besideTarget(const QString& target)
{
    const QDir folder = QFileInfo(target).absoluteDir();
    for (int i = 0; i < 1000; ++i) {
        const QString name = folder.filePath(QStringLiteral(".%1%2").arg(kMark).arg(i));
        // The engine takes such files for the journal or log of a database
        // opened under the name, and deletes them when it finds it empty.
        if (QFileInfo::exists(name + QStringLiteral("-journal")) || QFileInfo::exists(name + QStringLiteral("-wal")))
            continue;
        if (auto file = create(name))
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

bool PartFile::isPassingName(const QString& fileName)
{
    static const QRegularExpression shape(
        QStringLiteral(R"(^\.%1\d{1,3}$)").arg(QRegularExpression::escape(kMark)));
    return shape.match(fileName).hasMatch();
}

void removeLeftoverFiles(const QString& folder)
{
    PartList list(folder, false);
    if (!list.isOpen())
        return;
    const QDir dir(folder);
    QList<QByteArray> kept;
    for (const QByteArray& entry : list.lines) {
        const QList<QByteArray> fields = entry.split(' ');
        if (fields.size() != 3)
            continue;
        const QString path = absolute(dir.filePath(QFile::decodeName(fields[0])));
        const QByteArray encoded = QFile::encodeName(path);
        struct stat named {};
        // Gone, or the name is another file's now: nothing of ours is left.
        if (::lstat(encoded.constData(), &named) != 0 || entryOf(QFile::decodeName(fields[0]), named) != entry)
            continue;
        kept << entry;
        const QMutexLocker locker(&heldLock());
        if (heldHere().contains(path))
            continue;
        // A second name of a file (a new database already linked into place)
        // is no leftover, and it may be open in this process.
        if (!S_ISREG(named.st_mode) || named.st_nlink != 1)
            continue;
        const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat held {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && sameFile(held, named)
            && ::unlink(encoded.constData()) == 0)
            kept.removeLast();
        ::close(fd);
    }
    if (kept != list.lines) {
        list.lines = kept;
        list.save();
    }
}

} // namespace zol
