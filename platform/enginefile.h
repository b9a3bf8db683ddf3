// Files the program writes byte for byte (a safety copy, a PDF) go through
// the engine's own file layer, as its databases do: a full or failing disk
// comes back as the same codes everywhere, and a test that puts a failing
// layer under the engine fails these writes too.
#pragma once

#include <QString>
#include <functional>
#include <sqlite3.h>

namespace zol {

// Fills buffer with n bytes from offset at; SQLITE_OK or the engine's code.
using ReadPage = std::function<int(char* buffer, int n, sqlite3_int64 at)>;

// Writes size bytes, which read gives a page (64 KB) at a time, into the
// file at path, which exists and is empty, and syncs it to the disk.
// SQLITE_OK, or the engine's code of the first failure.
int writeThroughEngine(const QString& path, sqlite3_int64 size, const ReadPage& read);

} // namespace zol
