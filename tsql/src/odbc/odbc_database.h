#pragma once
// The database on a server over ODBC: batches pass through as they are, results are walked
// whole, cursors stream their rows on the one connection (no multiple active result sets: a
// cursor still delivering rows is read to its end into memory before another statement runs),
// transactions nest as the layer's do, and the server's catalogue answers for the layer's.
#include <deque>
#include <memory>

#include "odbc/connection.h"
#include "odbc/dialect_texts.h"
#include "odbc/server_database.h"
#include "odbc/statement.h"
#include "run/statement_log_file.h"

namespace tsql::odbc {

class OdbcCursor;

class OdbcDatabase final : public detail::ServerDatabase {
 public:
  explicit OdbcDatabase(ConnectionName name);
  ~OdbcDatabase() override;

  std::vector<ResultSet> execute(std::string_view batch) override;
  void execute(std::string_view batch, ResultSink& sink) override;
  int64_t executeNonQuery(std::string_view batch) override;
  std::unique_ptr<detail::ServerCursor> openCursor(std::string_view select) override;

  void beginTransaction() override;
  void commit() override;
  void rollback() override;
  int transactionDepth() const override { return connection_.lost() ? 0 : tranCount_; }
  void beginEnclosing() override;
  void commitEnclosing() override;
  void rollbackEnclosing() override;
  bool inEnclosing() const override { return enclosing_; }

  Value lastInsertedValue(const std::string& table, const std::string& column) override;
  int64_t changes() const override { return changes_; }

  void setStatementLog(const std::string& path) override;
  const std::string& name() const override { return connection_.name().shown; }
  void setMessageHandler(std::function<void(const std::string&)> handler) override {
    connection_.setMessageHandler(std::move(handler));
  }

  void stop(bool timeOut) override { connection_.stop(timeOut); }
  void setTimeLimit(double seconds) override { connection_.setTimeLimit(seconds); }

  bool tryLock(const std::string& resource) override;
  void unlock(const std::string& resource) override;

  std::optional<std::string> tableName(const std::string& table) override;
  std::vector<CatalogueColumn> tableColumns(const std::string& table) override;
  std::vector<CatalogueIndex> indexes(const std::string& table) override;
  std::vector<CatalogueForeignKey> foreignKeys(const std::string& detailTable) override;
  CatalogueKey key(const std::string& table, const std::string& column) override;

  // For the cursors: the connection, free of any other cursor's rows.
  Connection& claim(OdbcCursor* by);
  void release(OdbcCursor* by);
  Connection& connection() { return connection_; }

 private:
  struct Run {
    std::vector<ResultSet> results;
    int64_t lastCount = 0;
  };
  // Sends `text` and walks its results: rows are kept (keepRows), or handed to `sink` in blocks
  // while they arrive, or dropped.
  Run run(std::string_view text, bool keepRows, detail::LogOrigin origin,
          ResultSink* sink = nullptr);
  // A statement of the layer's own (savepoints, locks), logged as the layer's.
  void runOwn(const std::string& text);
  void transactionLost();
  const DialectTexts& texts() const { return dialectTexts(connection_.dialect()); }
  // The table's schema and name as the server spells them.
  struct TableRef {
    std::string schema, name;
  };
  std::optional<TableRef> findTable(const std::string& table);
  // SQLPrimaryKeys: COLUMN_NAME at 3, KEY_SEQ at 4, PK_NAME at 5.
  ResultSet primaryKeyRows(const TableRef& table);
  ResultSet catalogueRows(const std::string& what, const std::function<SQLRETURN(SQLHSTMT)>& call);

  Connection connection_;
  OdbcCursor* active_ = nullptr;  // the cursor the connection is delivering rows of
  int tranCount_ = 0;
  bool enclosing_ = false;
  int64_t changes_ = 0;
  detail::StatementLogFile log_;
};

class OdbcCursor final : public detail::ServerCursor {
 public:
  OdbcCursor(OdbcDatabase& db, std::string text);
  ~OdbcCursor() override;

  const std::vector<Column>& columns() const override { return columns_; }
  bool step() override;
  const Value& cell(int col) const override;
  int64_t count() override;
  void rewind() override;

  // Reads the rows that are left into memory and lets go of the connection.
  void drain();

 private:
  void start();
  void end();
  OdbcDatabase& db_;
  std::string text_;
  std::unique_ptr<Statement> st_;  // while the server delivers rows
  std::vector<Column> columns_;
  std::deque<std::vector<Value>> buffered_;
  std::vector<Value> row_;
  bool onRow_ = false;
  bool running_ = false;   // executed since the last rewind
  int64_t handedOut_ = 0;  // rows step() returned since the last rewind
  int64_t count_ = -1;
};

}  // namespace tsql::odbc
