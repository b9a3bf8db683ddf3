#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace zol {

namespace {
QString& overrideFolder()
{
    static QString f;
    return f;
}

// The folders opened by descriptor, by the name they are reached by, with
// the bytes of their own name.
QMutex aliasMutex;
QHash<QString, QByteArray>& aliases()
{
    static QHash<QString, QByteArray> map;
    return map;
}

// A name for a message: what the bytes say in UTF-8, else in the Chinese
// code page an archive from Windows brings, else with the unreadable bytes
// marked.
QString readableName(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gbk("GB18030");
    if (gbk.isValid()) {
        const QString chinese = gbk.decode(bytes);
        if (!gbk.hasError())
            return chinese;
    }
    return text;
}
} // namespace

QString folderOfFile(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0)
        return QString();
    const QByteArray folder = slash == 0 ? QByteArray("/") : file.left(slash);
    if (QFile::encodeName(QFile::decodeName(folder)) == folder)
        return QFile::decodeName(folder);
    // Kept open until the program ends: it is the program folder.
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    // By the process number rather than "self", so that a browser or an
    // editor started by the program reaches the folder's files too.
    const QString alias = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd);
    QMutexLocker lock(&aliasMutex);
    aliases().insert(alias, folder);
    return alias;
}

QString executableFolder()
{
    // The program's own file as the file system names it; Qt's own answer
    // is empty for a folder whose name is not UTF-8.
    static const QString folder = [] {
        char buf[PATH_MAX];
        const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
        if (n > 0 && n < ssize_t(sizeof buf))
            return folderOfFile(QByteArray(buf, n));
        return QCoreApplication::applicationDirPath();
    }();
    return folder;
}

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return executableFolder();
}

void setProgramFolder(const QString& folder) { overrideFolder() = folder; }

QString programFile(const QString& name)
{
    return QDir(programFolder()).filePath(name);
}

QString shownPath(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("zol.mdb");
    QString shown = QFileInfo(path).absoluteFilePath();
    {
        QMutexLocker lock(&aliasMutex);
        for (auto a = aliases().cbegin(); a != aliases().cend(); ++a)
            if (shown == a.key() || shown.startsWith(a.key() + QLatin1Char('/'))) {
                shown.replace(0, a.key().size(), readableName(a.value()));
                break;
            }
    }
    return QDir::toNativeSeparators(shown);
}

} // namespace zol
