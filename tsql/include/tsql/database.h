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

namespace tsql {

namespace detail {
struct DatabaseAccess;  // the layer's own files and its reference benchmarks reach the engine
class ServerDatabase;   // a database on a server (see Database::open)
class ServerCursor;
}  // namespace detail

// One value as SQLite holds it. Blob bytes are kept in `text` too.
struct Value {
  enum class Kind { Null, Integer, Real, Text, Blob } kind = Kind::Null;
  int64_t i = 0;
  double r = 0;
  std::string text;

  static Value null() { return {}; }
  static Value integer(int64_t v) {
    Value x;
    x.kind = Kind::Integer;
    x.i = v;
    return x;
  }
  static Value real(double v) {
    Value x;
    x.kind = Kind::Real;
    x.r = v;
    return x;
  }
  static Value str(std::string v) {
    Value x;
    x.kind = Kind::Text;
    x.text = std::move(v);
    return x;
  }
  static Value blob(std::string bytes) {
    Value x;
    x.kind = Kind::Blob;
    x.text = std::move(bytes);
    return x;
  }
  bool isNull() const { return kind == Kind::Null; }
  bool operator==(const Value&) const = default;
};

// One cell of a cursor's current row as the engine holds it: the kind, the number of an Integer
// or a Real, the text (or the bytes) of a Text or a Blob. `text` is valid only until the cursor's
// next step(), rewind() or end.
struct CellView {
  Value::Kind kind = Value::Kind::Null;
  int64_t i = 0;
  double r = 0;
  std::string_view text;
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

// The most rows a streamed result hands over at once (see ResultSink).
inline constexpr size_t kResultBlockRows = 64;

// Receives the results of a batch while it runs (Database::execute with a sink).
class ResultSink {
 public:
  virtual ~ResultSink() = default;
  // A statement's result begins: its columns (a result without rows gets this call alone).
  virtual void columns(const std::vector<Column>& columns) = 0;
  // The next rows of the result that began last, at most kResultBlockRows; valid only during
  // the call.
  virtual void rows(const std::vector<std::vector<Value>>& block) = 0;
};

class Database;

// The rows of one SELECT, read forward: one parse, one translation and one prepared statement,
// made when the database opens it. Cells are read where the engine holds them; nothing is copied
// until the caller asks for a Value.
class Cursor {
 public:
  struct Impl;
  explicit Cursor(std::unique_ptr<Impl> impl);
  Cursor(std::unique_ptr<detail::ServerCursor> server, std::shared_ptr<Database> owner);
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  // The result's columns: name, declared type and origin table and column (see Column).
  const std::vector<Column>& columns() const;
  int columnCount() const;

  // Moves to the next row. Returns false at the end; a failing step throws com::Error (source
  // kErrorSource) and leaves the cursor before its first row.
  bool step();

  // The cells of the current row. REQUIRES: the last step() returned true and 0 <= col <
  // columnCount() (a bad index throws com::Error 9).
  Value::Kind kind(int col) const;
  bool isNull(int col) const { return kind(col) == Value::Kind::Null; }
  int64_t integer(int col) const;  // a real is cut to its whole part, a text read as a number
  double real(int col) const;
  // The text (or the bytes of a blob) of the cell. Valid only until the next step(), rewind()
  // or the cursor's end.
  std::string_view text(int col) const;
  // The whole cell in one call (the cheapest way to read every cell of a row).
  CellView cell(int col) const;
  // A copy of the cell.
  Value value(int col) const;

  // The number of rows of the whole result, counted by the database once when first asked;
  // the position of the cursor does not change.
  int64_t count();
  // Back before the first row; the next step() runs the statement again.
  void rewind();

 private:
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<Database> serverOwner_;  // keeps the server's connection while the cursor lives
  std::unique_ptr<detail::ServerCursor> server_;
};

class Database : public std::enable_shared_from_this<Database> {
 public:
  struct Impl;
  enum class OpenMode {
    // A missing file is created; the layer's catalogue is brought in line with the tables.
    Create,
    // The file must exist and is read as it is: nothing is written when it is opened.
    Existing,
  };
  // ":memory:" opens an in-memory database. Foreign keys are enforced; files use the write-ahead
  // log, kept beside the file (-wal, -shm) after the last program closed it, so that readers
  // without write access find it there, and a busy timeout. An existing file that this process
  // may not write (or whose folder it may not write, without those files there to use) is
  // opened for reading only, in either mode, and nothing is made beside it: writes fail with
  // 3906. A file that cannot be opened throws com::Error 4060.
  //
  // A name "odbc:KEY=value;…" is an ODBC connection string of a database on a server (see the
  // README): its batches reach the server as they are, and the server keeps its own catalogue
  // and transactions. The mode does not apply (a server's database is not created here). The
  // password is never part of the name: PWDFILE=path names a file only its owner may read,
  // PWDENV=NAME an environment variable. A server that cannot be reached throws com::Error 4060.
  static std::shared_ptr<Database> open(const std::string& path, OpenMode mode = OpenMode::Create);
  // An in-memory database holding a copy of the database file `file`, which is only read;
  // throws com::Error 4060 when the file cannot be read as a database.
  static std::shared_ptr<Database> openInMemoryCopy(const std::string& file);
  // Writes a consistent copy of this database to the file `file` (created or overwritten); a
  // failure removes `file` and throws com::Error. A database on a server is copied by the server
  // itself: throws com::Error 5 and writes nothing.
  void copyTo(const std::string& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs a whole batch; returns the result set of every statement that produced one, in order.
  std::vector<ResultSet> execute(std::string_view tsqlBatch);
  // Runs a whole batch and hands every result to `sink` while it is made, in blocks of at most
  // kResultBlockRows rows: memory stays bounded by one block however many rows and results the
  // batch makes. A statement that fails throws after the rows it made were handed over.
  void execute(std::string_view tsqlBatch, ResultSink& sink);
  // Runs a whole batch; returns the rows affected by its last DML statement (@@ROWCOUNT).
  int64_t executeNonQuery(std::string_view tsqlBatch);
  // One SELECT, streamed. The cursor keeps the database alive.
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
  // The value of `column` in the row that the last INSERT of this connection added to `table`
  // (a key the database made); Null when there is no such row.
  Value lastInsertedValue(const std::string& table, const std::string& column);
  int64_t changes() const;

  // Appends every statement text handed to the database, one per line (line breaks inside a
  // statement become blanks), as the caller composed it. An empty path switches it off.
  void setStatementLog(const std::string& path);
  // The name the database was opened by (a connection string without its password).
  const std::string& path() const;

  // The database is on a server (opened by a connection string), not in a file.
  bool onServer() const { return server_ != nullptr; }
  // Holds `resource` for this connection exclusively until unlock() or the connection's end,
  // through the server's application locks; false when another connection holds it. REQUIRES:
  // onServer() (a file is held by a lock on a file beside it; com::Error 5 otherwise).
  bool tryLockExclusively(const std::string& resource);
  void unlock(const std::string& resource);

  // Receives the texts of PRINT and of RAISERROR with a severity below 11.
  void setMessageHandler(std::function<void(const std::string&)> handler);

  // True when the file was opened for reading only (see open).
  bool readOnly() const;

  // Why a running batch is stopped from outside it.
  enum class Stop { Cancel, TimeOut };
  // Stops the batch (execute, executeNonQuery) that runs now: its statement fails with
  // -2147217842 "Operation was canceled." (Cancel) or -2147217871 "Query timeout expired"
  // (TimeOut), also while it waits for another program's lock, and the transactions it left
  // open are rolled back, so that nothing of it stays half-written. Safe to call from a signal
  // handler or another thread; a call while no batch runs has no effect.
  void stop(Stop why);
  // A batch that runs longer than `seconds` is stopped as by stop(Stop::TimeOut); 0: no limit.
  void setTimeLimit(double seconds);

  // Bounds on the work of what runs from now on: a text or blob value longer than
  // `maxValueBytes` fails, and a statement fails once the database has done about `maxSteps`
  // steps of work since the call (0: no bound). For callers that run untrusted input. A
  // database on a server governs its own work: there the call does nothing.
  void limitWork(int maxValueBytes, int64_t maxSteps);

 private:
  friend struct detail::DatabaseAccess;
  explicit Database(std::unique_ptr<Impl> impl);
  explicit Database(std::unique_ptr<detail::ServerDatabase> server);
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<detail::ServerDatabase> server_;  // set instead of impl_ for a server
};

// Copies the database file `source` into `destination` (created or overwritten), consistent
// even while other connections write; a failure removes `destination` and throws com::Error.
void backupDatabase(const std::string& source, const std::string& destination);

// Day-first ("01.07.2021", "01.07.2021 13:45:00") or ISO ("2021-07-01", "20210701",
// "2021-07-01T13:45:00") date text -> "YYYY-MM-DD HH:MM:SS". Throws com::Error 241 when the
// text is no date.
std::string normaliseDateText(std::string_view text);

// The error source of every error the layer raises.
inline constexpr std::string_view kErrorSource = "tsql";

}  // namespace tsql
