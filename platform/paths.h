// Where the program finds its files: everything lies in the program folder,
// the folder of the executable. Tests point it at a folder of their own.
#pragma once

#include <QByteArray>
#include <QString>

namespace zol {

// The program folder; empty when it cannot be found (then nothing may be
// read or written: the program says so and ends).
QString programFolder();
void setProgramFolder(const QString& folder);   // empty: back to the executable's folder

// The folder of the executable itself, whatever a test has set.
QString executableFolder();

// A name by which the folder of file (the bytes the file system holds) can
// be opened: the folder's own name when it is valid UTF-8, otherwise a name
// under /proc for a descriptor kept open on it for the whole run (Qt reads
// every file name as UTF-8, so a folder named in GBK has no text of its
// own). Empty when the folder cannot be opened.
QString folderOfFile(const QByteArray& file);

// A file of the program folder, e.g. programFile("zol.mdb").
QString programFile(const QString& name);

// A path as a message shows it: absolute, with the system's separators
// ("zol.mdb" when empty); a folder reached through its descriptor shows
// its own name.
QString shownPath(const QString& path);

} // namespace zol
