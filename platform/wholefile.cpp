/*
 * Reads a file whole only when it is a regular file within a size limit, and words each way that
 * can fail. openRegularFile opens without blocking and checks the type on the opened descriptor.
 * readWholeFile builds on it, and fileFaultText turns the FileFault and errno it leaves into a
 * clause of a message.
 */
#include "platform/wholefile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zol {

namespace {

FileFault faultOfOpen(const QByteArray& name, int err)
{
    switch (err) {
    // On ENOENT, lstat tells a link whose target is gone from a name that is not there at all.
    case ENOENT: {
        struct stat st;
        return ::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode) ? FileFault::DanglingLink
                                                                          : FileFault::Missing;
    }
    case ELOOP: return FileFault::LinkLoop;
    case EACCES:
    case EPERM: return FileFault::NoPermission;
    default: return FileFault::Unreadable;
    }
}

// Whole units, truncated: 1536 bytes gives "1 KB", 3,000,000 gives "2 MB".
QString sizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 字节").arg(bytes);
}

} // namespace

int openRegularFile(const QString& path, FileFault* fault, int* error)
{
    const QByteArray name = QFile::encodeName(path);
    // An empty path is never opened and counts as missing.
    const int fd = path.isEmpty() ? -1 : ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = path.isEmpty() ? ENOENT : errno;
        *fault = faultOfOpen(name, err);
        if (error)
            *error = err;
        return -1;
    }
    struct stat st {};
    // The type is checked on the descriptor already opened, not on the path again, so the file
    // checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *fault = S_ISDIR(st.st_mode) ? FileFault::Folder : FileFault::NotRegular;
        ::close(fd);
        return -1;
    }
    *fault = FileFault::None;
    return fd;
}

WholeFile readWholeFile(const QString& path, qint64 maxBytes)
{
    WholeFile r;
    const int fd = openRegularFile(path, &r.fault, &r.error);
    if (fd < 0)
        return r;
    struct stat st;
    // A size that is already too large is refused before any memory is taken for it.
    if (::fstat(fd, &st) == 0 && st.st_size > maxBytes) {
        r.fault = FileFault::TooLarge;
        ::close(fd);
        return r;
    }
    // One byte more than may come tells a file that grew meanwhile.
    r.bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype got = 0;
    // The buffer grows each time reads fill it, roughly doubling up to maxBytes + 1: a file that
    // reported 0 bytes gets 1, then 3, then 7 bytes.
    while (got < r.bytes.size()) {
        const ssize_t n = ::read(fd, r.bytes.data() + got, size_t(r.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.error = errno;
            r.fault = FileFault::Unreadable;
            break;
        }
        if (n == 0)
            break;
        got += n;
        // Growth stops once more than maxBytes have arrived, and the loop then ends with got past
        // the limit.
        if (got == r.bytes.size() && got <= maxBytes)
            r.bytes.resize(qMin<qint64>(maxBytes, got * 2) + 1);
    }
    ::close(fd);
    // Only an otherwise successful read becomes TooLarge, so a read error keeps its own fault and
    // errno.
    if (r.ok() && got > maxBytes)
        r.fault = FileFault::TooLarge;
    // A failed read hands back no partial bytes.
    r.bytes.resize(r.ok() ? got : 0);
    return r;
}

QString fileFaultText(FileFault fault, qint64 maxBytes, int error)
{
    switch (fault) {
    case FileFault::None: return QString();
    case FileFault::Missing: return QStringLiteral("该文件不存在");
    case FileFault::DanglingLink: return QStringLiteral("它是一个链接，指向的文件不存在");
    case FileFault::LinkLoop: return QStringLiteral("它是一个链接，链接之间互相指向、形成了循环");
    case FileFault::Folder: return QStringLiteral("它是一个文件夹，不是文件");
    case FileFault::NotRegular: return QStringLiteral("它不是普通文件（而是管道、设备或套接字）");
    case FileFault::TooLarge:
        return QStringLiteral("该文件太大（最多 %1）").arg(sizeText(maxBytes));
    case FileFault::NoPermission: return QStringLiteral("没有读取该文件的权限");
    case FileFault::Unreadable:
        return QStringLiteral("读取时出错（%1）").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
    // Reached only for a value outside the enum's named members.
    return QString();
}

} // namespace zol
