// A file layer of the engine's that makes a chosen write fail, so that a
// test can see what a failed write leaves behind. It passes everything on to
// the system's own layer and counts the writes (writes, truncations, syncs)
// of every file opened while it is installed; the n-th fails as a full disk
// or a disk error would, or the n-th and every one after it. It is the engine's default for its lifetime, so
// that every connection opened meanwhile, and every file written through
// the engine's layer, goes through it.
#pragma once

#include <sqlite3.h>
#include <atomic>

namespace failingwrites {

inline std::atomic<int> counted{0};
inline std::atomic<int> failAt{0};
inline std::atomic<bool> failOn{false};
inline sqlite3_vfs* underneath = nullptr;

struct File {
    sqlite3_file base;
    sqlite3_file* real;   // the system layer's file, right after this one
};

inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// SQLITE_OK, or the error of the write that is to fail.
inline int next(int error)
{
    const int n = ++counted;
    return failAt > 0 && (n == failAt || (failOn && n > failAt)) ? error : SQLITE_OK;
}

inline const sqlite3_io_methods methods = {
    3,
    [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
    [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), b, n, at); },
    [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        const int rc = next(counted % 2 ? SQLITE_FULL : SQLITE_IOERR_WRITE);
        return rc != SQLITE_OK ? rc : real(f)->pMethods->xWrite(real(f), b, n, at);
    },
    [](sqlite3_file* f, sqlite3_int64 size) {
        const int rc = next(SQLITE_IOERR_TRUNCATE);
        return rc != SQLITE_OK ? rc : real(f)->pMethods->xTruncate(real(f), size);
    },
    [](sqlite3_file* f, int flags) {
        const int rc = next(SQLITE_IOERR_FSYNC);
        return rc != SQLITE_OK ? rc : real(f)->pMethods->xSync(real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
    [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
    [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
    [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** p) {
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, p);
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); },
    [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
    [](sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return real(f)->pMethods->xFetch(real(f), at, n, p); },
    [](sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); },
};

// Installed for its lifetime; failAt 0 fails nothing (and only counts).
struct Installed {
    sqlite3_vfs vfs;
    explicit Installed(int n, bool andAfter = false)
    {
        underneath = sqlite3_vfs_find(nullptr);
        vfs = *underneath;
        vfs.zName = "zolfailingwrites";
        vfs.szOsFile = int(sizeof(File)) + underneath->szOsFile;
        vfs.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
            auto* file = reinterpret_cast<File*>(f);
            file->real = reinterpret_cast<sqlite3_file*>(file + 1);
            const int rc = underneath->xOpen(underneath, name, file->real, flags, outFlags);
            file->base.pMethods = file->real->pMethods ? &methods : nullptr;
            return rc;
        };
        counted = 0;
        failAt = n;
        failOn = andAfter;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~Installed() { sqlite3_vfs_unregister(&vfs); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
    // Whether the write that was to fail came.
    bool failed() const { return failAt > 0 && counted >= failAt; }
};

} // namespace failingwrites
