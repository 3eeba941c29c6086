// The kill points of tsql/kill_points.h: statements are counted by a trace callback that every
// connection of the layer installs while the hook is armed, writes by a file layer (VFS) put in
// front of SQLite's default one, so that connections opened outside the layer count too.
#include "tsql/kill_points.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "run/kill_point_hook.h"

namespace tsql {

namespace {

std::atomic<bool> gArmed{false};
KillPoint gKind = KillPoint::Statement;
int64_t gAt = 0;
std::atomic<int64_t> gStatements{0};
std::atomic<int64_t> gWrites{0};

void reached(KillPoint kind, int64_t count) {
  if (gAt > 0 && kind == gKind && count == gAt) ::kill(::getpid(), SIGKILL);
}

// A statement that can change the database, or one that ends a transaction (which SQLite calls
// read-only, yet it is the moment the changes become durable).
bool counts(sqlite3_stmt* st) {
  if (!sqlite3_stmt_readonly(st)) return true;
  const char* sql = sqlite3_sql(st);
  if (!sql) return false;
  while (*sql == ' ' || *sql == '\n' || *sql == '\t' || *sql == '\r') ++sql;
  for (const char* word : {"COMMIT", "END", "RELEASE", "ROLLBACK"})
    if (sqlite3_strnicmp(sql, word, static_cast<int>(std::strlen(word))) == 0) return true;
  return false;
}

int onTrace(unsigned, void*, void* statement, void*) {
  if (counts(static_cast<sqlite3_stmt*>(statement))) reached(KillPoint::Statement, ++gStatements);
  return 0;
}

// The file layer: SQLite's default VFS with every file's write counted.
sqlite3_vfs* gBase = nullptr;
sqlite3_vfs gCounting;

struct CountingFile {
  sqlite3_file base;   // its methods: the counting ones
  sqlite3_file* real;  // the default VFS's file, right after this struct
};
sqlite3_io_methods gMethods;
const sqlite3_io_methods* gRealMethods = nullptr;

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f)->real; }

int cClose(sqlite3_file* f) {
  return realOf(f)->pMethods ? realOf(f)->pMethods->xClose(realOf(f)) : SQLITE_OK;
}
int cRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  return realOf(f)->pMethods->xRead(realOf(f), b, n, o);
}
int cWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  int rc = realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
  reached(KillPoint::Write, ++gWrites);
  return rc;
}
int cTruncate(sqlite3_file* f, sqlite3_int64 n) {
  return realOf(f)->pMethods->xTruncate(realOf(f), n);
}
int cSync(sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); }
int cFileSize(sqlite3_file* f, sqlite3_int64* n) {
  return realOf(f)->pMethods->xFileSize(realOf(f), n);
}
int cLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int cUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int cCheckReserved(sqlite3_file* f, int* r) {
  return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r);
}
int cFileControl(sqlite3_file* f, int op, void* a) {
  return realOf(f)->pMethods->xFileControl(realOf(f), op, a);
}
int cSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int cDeviceCharacteristics(sqlite3_file* f) {
  return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int cShmMap(sqlite3_file* f, int p, int s, int e, void volatile** a) {
  return realOf(f)->pMethods->xShmMap(realOf(f), p, s, e, a);
}
int cShmLock(sqlite3_file* f, int o, int n, int fl) {
  return realOf(f)->pMethods->xShmLock(realOf(f), o, n, fl);
}
void cShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int cShmUnmap(sqlite3_file* f, int d) { return realOf(f)->pMethods->xShmUnmap(realOf(f), d); }
int cFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
  return realOf(f)->pMethods->xFetch(realOf(f), o, n, p);
}
int cUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
  return realOf(f)->pMethods->xUnfetch(realOf(f), o, p);
}

int cOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* c = reinterpret_cast<CountingFile*>(f);
  c->real = reinterpret_cast<sqlite3_file*>(c + 1);
  c->base.pMethods = nullptr;
  int rc = gBase->xOpen(gBase, name, c->real, flags, outFlags);
  if (c->real->pMethods) {
    gRealMethods = c->real->pMethods;
    gMethods = {std::min(gRealMethods->iVersion, 3),
                cClose,
                cRead,
                cWrite,
                cTruncate,
                cSync,
                cFileSize,
                cLock,
                cUnlock,
                cCheckReserved,
                cFileControl,
                cSectorSize,
                cDeviceCharacteristics,
                cShmMap,
                cShmLock,
                cShmBarrier,
                cShmUnmap,
                cFetch,
                cUnfetch};
    c->base.pMethods = &gMethods;
  }
  return rc;
}

void installCountingVfs() {
  gBase = sqlite3_vfs_find(nullptr);
  gCounting = *gBase;
  gCounting.zName = "tsql_kill_points";
  gCounting.szOsFile = static_cast<int>(sizeof(CountingFile)) + gBase->szOsFile;
  gCounting.xOpen = cOpen;
  sqlite3_vfs_register(&gCounting, 1);
}

void reportCounts() {
  std::fprintf(stderr, "kill points: %lld statements, %lld writes\n",
               static_cast<long long>(gStatements.load()), static_cast<long long>(gWrites.load()));
}

}  // namespace

void armKillPoint(KillPoint kind, int64_t k) {
  if (gArmed.exchange(true)) return;
  gKind = kind;
  gAt = k;
  installCountingVfs();
  if (k == 0) std::atexit(reportCounts);
}

bool armKillPointFrom(const char* setting) {
  if (!setting) return false;
  const std::string s = setting;
  if (s == "count") {
    armKillPoint(KillPoint::Statement, 0);
    return true;
  }
  const auto colon = s.find(':');
  if (colon == std::string::npos) return false;
  const std::string kind = s.substr(0, colon);
  char* end = nullptr;
  const long long k = std::strtoll(s.c_str() + colon + 1, &end, 10);
  if (*end != '\0' || k <= 0 || (kind != "statement" && kind != "write")) return false;
  armKillPoint(kind == "write" ? KillPoint::Write : KillPoint::Statement, k);
  return true;
}

namespace detail {

void watchStatements(sqlite3* db) {
  if (gArmed) sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, onTrace, nullptr);
}

}  // namespace detail

}  // namespace tsql
