// A file layer of the engine's that makes a chosen write fail, so that a
// test can see what a failed write leaves behind. It passes everything on to
// the system's own layer and counts the writes (writes, truncations, syncs)
// of every file opened while it is installed; the n-th fails as a full disk
// or a disk error would, or the n-th and every one after it. It is the
// engine's default for its lifetime, so that every connection opened
// meanwhile, and every file written through the engine's layer, uses it.
#pragma once

#include <sqlite3.h>
#include <atomic>

namespace failingwrites {

inline std::atomic<int> counted{0}, failAt{0};
inline std::atomic<bool> andAfter{false};
inline sqlite3_vfs* underneath = nullptr;

// The system layer's file lies right after the pointer to our methods.
inline sqlite3_file* real(sqlite3_file* f) { return f + 1; }

inline int next(int error)
{
    const int n = ++counted;
    return failAt > 0 && (n == failAt || (andAfter && n > failAt)) ? error : SQLITE_OK;
}

#define ZOL_PASS(method) [](sqlite3_file* f, auto... a) { return real(f)->pMethods->method(real(f), a...); }
#define ZOL_FAIL(method, error) \
    [](sqlite3_file* f, auto... a) { \
        const int rc = next(error); \
        return rc != SQLITE_OK ? rc : real(f)->pMethods->method(real(f), a...); \
    }
inline const sqlite3_io_methods methods = {
    3, ZOL_PASS(xClose), ZOL_PASS(xRead),
    ZOL_FAIL(xWrite, counted % 2 ? SQLITE_FULL : SQLITE_IOERR_WRITE), ZOL_FAIL(xTruncate, SQLITE_IOERR_TRUNCATE),
    ZOL_FAIL(xSync, SQLITE_IOERR_FSYNC), ZOL_PASS(xFileSize), ZOL_PASS(xLock), ZOL_PASS(xUnlock),
    ZOL_PASS(xCheckReservedLock), ZOL_PASS(xFileControl), ZOL_PASS(xSectorSize), ZOL_PASS(xDeviceCharacteristics),
    ZOL_PASS(xShmMap), ZOL_PASS(xShmLock), ZOL_PASS(xShmBarrier), ZOL_PASS(xShmUnmap), ZOL_PASS(xFetch),
    ZOL_PASS(xUnfetch),
};
#undef ZOL_PASS
#undef ZOL_FAIL

// Installed for its lifetime; n = 0 fails nothing (and only counts).
struct Installed {
    sqlite3_vfs vfs;
    explicit Installed(int n, bool thenEvery = false)
    {
        underneath = sqlite3_vfs_find(nullptr);
        vfs = *underneath;
        vfs.zName = "zolfailingwrites";
        vfs.szOsFile = int(sizeof(sqlite3_file)) + underneath->szOsFile;
        vfs.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
            const int rc = underneath->xOpen(underneath, name, real(f), flags, outFlags);
            f->pMethods = real(f)->pMethods ? &methods : nullptr;
            return rc;
        };
        counted = 0;
        failAt = n;
        andAfter = thenEvery;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~Installed() { sqlite3_vfs_unregister(&vfs); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
    // Whether the write that was to fail came.
    bool failed() const { return failAt > 0 && counted >= failAt; }
};

} // namespace failingwrites
