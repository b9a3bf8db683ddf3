#include "platform/enginefile.h"

#include <QByteArray>
#include <QFile>
#include <memory>

namespace zol {

int writeThroughEngine(const QString& path, sqlite3_int64 size, const ReadPage& read)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    std::unique_ptr<char[]> space(new char[size_t(vfs->szOsFile)]());
    auto* out = reinterpret_cast<sqlite3_file*>(space.get());
    // The engine's names end in more than one zero byte.
    const QByteArray name = QFile::encodeName(path) + QByteArray(3, '\0');
    int rc = vfs->xOpen(vfs, name.constData(), out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_TRANSIENT_DB, nullptr);
    // The engine's file layer reads and writes at most a page at a time.
    QByteArray buffer(rc == SQLITE_OK ? 1 << 16 : 0, Qt::Uninitialized);
    for (sqlite3_int64 at = 0; rc == SQLITE_OK && at < size; at += buffer.size()) {
        const int n = int(qMin<sqlite3_int64>(buffer.size(), size - at));
        rc = read(buffer.data(), n, at);
        if (rc == SQLITE_OK)
            rc = out->pMethods->xWrite(out, buffer.constData(), n, at);
    }
    if (rc == SQLITE_OK)
        rc = out->pMethods->xSync(out, SQLITE_SYNC_NORMAL);
    if (out->pMethods)
        out->pMethods->xClose(out);
    return rc;
}

} // namespace zol
