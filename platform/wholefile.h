// Files the program reads whole: the item texts, the splash picture, a MIDI
// piece, a channel playlist, the settings. Each must be a regular file of
// a size that fits what it holds: a FIFO would make the reader wait for a
// writer for ever, and a link to /dev/zero or a huge file would take all
// memory.
#pragma once

#include <QByteArray>
#include <QString>

namespace zol {

enum class FileFault {
    None,
    Missing,        // no such file
    DanglingLink,   // a link to nothing
    LinkLoop,       // links that lead round in a circle
    Folder,         // a folder, not a file
    NotRegular,     // a pipe, a device or a socket
    TooLarge,       // more bytes than it may hold
    NoPermission,   // may not be read
    Unreadable,     // any other failure of the system (error says which)
};

struct WholeFile {
    QByteArray bytes;
    FileFault fault = FileFault::None;
    int error = 0;   // errno of an Unreadable file
    bool ok() const { return fault == FileFault::None; }
};

// Opens path without waiting (a FIFO never blocks the open) and returns its
// descriptor when it is a regular file; -1 and the fault otherwise.
int openRegularFile(const QString& path, FileFault* fault, int* error = nullptr);

// The whole of a regular file of at most maxBytes.
WholeFile readWholeFile(const QString& path, qint64 maxBytes);

// Why a file could not be read, as a clause of a Chinese message
// ("它是一个文件夹，不是文件"); empty for None.
QString fileFaultText(FileFault fault, qint64 maxBytes = 0, int error = 0);

} // namespace zol
