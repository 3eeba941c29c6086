#pragma once
// A test hook for proving that a program survives being killed at any point: the process ends
// with SIGKILL right after the k-th statement that SQLite completes on a connection of the layer
// (counting the statements that can change the database and the ends of transactions), or
// right after the k-th write into a file through SQLite (database, write-ahead log, journal,
// backup), in every connection of the process. Deterministic: the same run counts the same.
//
// Arm it before the first database is opened. With k = 0 nothing is killed and the counts are
// written to standard error when the process ends ("kill points: S statements, W writes").
#include <cstdint>

namespace tsql {

enum class KillPoint { Statement, Write };

void armKillPoint(KillPoint kind, int64_t k);

// Reads "statement:K", "write:K" or "count"; false for any other text.
bool armKillPointFrom(const char* setting);

}  // namespace tsql
