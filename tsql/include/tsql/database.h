#pragma once
// The T-SQL dialect layer: a database that takes SQL Server's dialect and runs it on SQLite.
// Queries and DML are parsed and printed as SQLite SQL; batches, variables, control flow and
// procedures are run by the layer itself. Failures are thrown as com::Error.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace tsql {

// One value as SQLite holds it. Blob bytes are kept in `text` too.
struct Value {
  enum class Kind { Null, Integer, Real, Text, Blob } kind = Kind::Null;
  int64_t i = 0;
  double r = 0;
  std::string text;

  static Value null() { return {}; }
  static Value integer(int64_t v) { Value x; x.kind = Kind::Integer; x.i = v; return x; }
  static Value real(double v) { Value x; x.kind = Kind::Real; x.r = v; return x; }
  static Value str(std::string v) { Value x; x.kind = Kind::Text; x.text = std::move(v); return x; }
  static Value blob(std::string bytes) { Value x; x.kind = Kind::Blob; x.text = std::move(bytes); return x; }
  bool isNull() const { return kind == Kind::Null; }
  bool operator==(const Value&) const = default;
};

// A result column. `declType` is the declared type the layer gave the column (see README);
// `table` and `origin` name the base table and column the value comes from, empty for
// expressions.
struct Column {
  std::string name;
  std::string declType;
  std::string table;
  std::string origin;
};

struct ResultSet {
  std::vector<Column> columns;
  std::vector<std::vector<Value>> rows;
};

class Database;

// A prepared query read forward one row at a time.
class Cursor {
 public:
  struct Impl;
  explicit Cursor(std::unique_ptr<Impl> impl);
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  const std::vector<Column>& columns() const;
  bool step();                        // next row; false at the end
  const Value& value(int col) const;  // of the current row
  void rewind();                      // back before the first row (runs the statement again)

 private:
  std::unique_ptr<Impl> impl_;
};

class Database : public std::enable_shared_from_this<Database> {
 public:
  struct Impl;
  // ":memory:" opens an in-memory database; a missing file is created. Foreign keys are
  // enforced; files use the write-ahead log and a busy timeout.
  static std::shared_ptr<Database> open(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs a whole batch; returns the result set of every statement that produced one, in order.
  std::vector<ResultSet> execute(std::string_view tsqlBatch);
  // Runs a whole batch; returns the rows affected by its last DML statement (@@ROWCOUNT).
  int64_t executeNonQuery(std::string_view tsqlBatch);
  // One SELECT, streamed.
  std::unique_ptr<Cursor> openCursor(std::string_view tsqlSelect);
  // The SQLite SQL of one query or DML statement.
  std::string translate(std::string_view tsqlStatement);

  // Nestable like T-SQL: only the outermost commit commits; a rollback rolls back everything.
  void beginTransaction();
  void commit();
  void rollback();
  bool inTransaction() const;
  int transactionDepth() const;  // @@TRANCOUNT

  // One transaction around statements of other code (an update host around a build): nothing of
  // them stays unless commitEnclosing() is reached. Inside it, the transactions that code begins
  // (BEGIN TRAN, beginTransaction) are savepoints: their COMMIT releases one, their ROLLBACK
  // undoes only what was done since their BEGIN, and @@TRANCOUNT counts only them, so that the
  // code sees what it would see on its own. REQUIRES: no transaction is open.
  void beginEnclosing();
  // Commits. Raises 266 when a transaction begun inside is still open, and 3930 when the
  // database ended the transaction itself (a full disk, an I/O error): then nothing was kept.
  // Either way the enclosing transaction is over (rolled back).
  void commitEnclosing();
  // Undoes everything since beginEnclosing(); does nothing when none is open.
  void rollbackEnclosing();
  bool inEnclosing() const;

  int64_t lastInsertId() const;
  int64_t changes() const;

  // Appends every statement text handed to the database, one per line (line breaks inside a
  // statement become blanks), as the caller composed it. An empty path switches it off.
  void setStatementLog(const std::string& path);
  const std::string& path() const;
  sqlite3* handle();  // for services that step translated SQL themselves

  // Receives the texts of PRINT and of RAISERROR with a severity below 11.
  void setMessageHandler(std::function<void(const std::string&)> handler);

  Impl& impl() { return *impl_; }

 private:
  explicit Database(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Day-first ("01.07.2021", "01.07.2021 13:45:00") or ISO ("2021-07-01", "20210701",
// "2021-07-01T13:45:00") date text -> "YYYY-MM-DD HH:MM:SS". Throws com::Error 241 when the
// text is no date.
std::string normaliseDateText(std::string_view text);

// Registers the layer's text collation (tsql_ci) on a connection that another part of the
// program opened itself, so that it can read and check the layer's indexes (a check of the
// database file before it is handed to the layer).
void registerCollation(sqlite3* db);

// The error source of every error the layer raises.
inline constexpr std::string_view kErrorSource = "tsql";

}  // namespace tsql
