// Functions of our own for the statistics: a sample standard deviation,
// which SQLite does not have as an aggregate, and a score as a number.
#pragma once

#include <QSqlDatabase>

struct sqlite3;

namespace zol {

// Registers on the connection
//   stdev(x)  the sample standard deviation (divisor n - 1) of the values
//             that are not NULL; NULL when fewer than two values are there;
//   score(x)  a stored score as a number: a number as it is, a text as the
//             whole number a save stores for it, and NULL for a text a save
//             refuses (a letter, an empty text), for binary data and NULL.
// False when they could not be registered.
bool registerStatisticsFunctions(const QSqlDatabase& db);

} // namespace zol
