#include "records/sqlitefunctions.h"

#include "platform/database.h"

#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sqlite3.h>

namespace zol {

namespace {

// Welford's running mean and sum of squared deviations: one pass, and no
// loss of precision from subtracting two large sums.
struct Deviation {
    sqlite3_int64 n;
    double mean;
    double m2;
};

void stdevStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    auto* d = static_cast<Deviation*>(sqlite3_aggregate_context(ctx, sizeof(Deviation)));
    if (!d) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const double x = sqlite3_value_double(argv[0]);
    ++d->n;
    const double delta = x - d->mean;
    d->mean += delta / double(d->n);
    d->m2 += delta * (x - d->mean);
}

void stdevFinal(sqlite3_context* ctx)
{
    // A group without rows never allocated its state: ask for none.
    auto* d = static_cast<Deviation*>(sqlite3_aggregate_context(ctx, 0));
    if (!d || d->n < 2) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, std::sqrt(d->m2 / double(d->n - 1)));
}

// A file converted from elsewhere may hold texts in its score fields. A
// text counts as a score exactly when a save would take it for one; plain
// digits, what the program itself stores in such a field, need no QString.
void score(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_value(ctx, v);
        return;
    case SQLITE_TEXT:
        break;
    default:
        return;   // NULL
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int bytes = sqlite3_value_bytes(v);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (bytes > 0 && bytes <= 9 && std::all_of(text, text + bytes, digit)) {
        sqlite3_result_int(ctx, std::atoi(text));
        return;
    }
    ValueFault fault{};
    const auto value = storedValue(FieldKind::Integer, QString::fromUtf8(text, bytes), &fault);
    if (value && !value->isNull())
        sqlite3_result_int(ctx, value->toInt());
}

} // namespace

bool registerStatisticsFunctions(const QSqlDatabase& db)
{
    sqlite3* h = sqliteHandle(db);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return h
           && sqlite3_create_function_v2(h, "stdev", 1, flags, nullptr, nullptr, stdevStep,
                                         stdevFinal, nullptr) == SQLITE_OK
           && sqlite3_create_function_v2(h, "score", 1, flags, nullptr, score, nullptr, nullptr,
                                         nullptr) == SQLITE_OK;
}

} // namespace zol
