#pragma once
// The layer's interface to a database on a server: what tsql::Database, tsql::Cursor and
// tsql::Catalogue hand on when the database's name is a connection string ("odbc:…") instead
// of a file. The text of every batch reaches the server as it is; the server runs its own
// dialect, keeps its own catalogue and its own transactions.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tsql/catalogue.h"
#include "tsql/database.h"

namespace tsql::detail {

// The rows of one result on a server, read forward.
class ServerCursor {
 public:
  virtual ~ServerCursor() = default;
  virtual const std::vector<Column>& columns() const = 0;
  virtual bool step() = 0;
  // The cell of the current row; com::Error 9 when there is no row or no such column. Valid
  // until the next step(), rewind() or the cursor's end.
  virtual const Value& cell(int col) const = 0;
  virtual int64_t count() = 0;
  virtual void rewind() = 0;
};

class ServerDatabase {
 public:
  virtual ~ServerDatabase() = default;

  virtual std::vector<ResultSet> execute(std::string_view batch) = 0;
  virtual void execute(std::string_view batch, ResultSink& sink) = 0;
  virtual int64_t executeNonQuery(std::string_view batch) = 0;
  virtual std::unique_ptr<ServerCursor> openCursor(std::string_view select) = 0;

  virtual void beginTransaction() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual int transactionDepth() const = 0;
  virtual void beginEnclosing() = 0;
  virtual void commitEnclosing() = 0;
  virtual void rollbackEnclosing() = 0;
  virtual bool inEnclosing() const = 0;

  virtual Value lastInsertedValue(const std::string& table, const std::string& column) = 0;
  virtual int64_t changes() const = 0;

  virtual void setStatementLog(const std::string& path) = 0;
  // The connection string without any password.
  virtual const std::string& name() const = 0;
  virtual void setMessageHandler(std::function<void(const std::string&)> handler) = 0;
  // Cancels the statement running now (SQLCancel); safe from another thread.
  virtual void stop(bool timeOut) = 0;
  // The server stops a statement that runs longer (the statements' query time-out); 0: none.
  virtual void setTimeLimit(double seconds) = 0;

  // The session holds `resource` exclusively until it ends or unlocks it; false when another
  // session holds it.
  virtual bool tryLock(const std::string& resource) = 0;
  virtual void unlock(const std::string& resource) = 0;

  // The server's own catalogue (see tsql::Catalogue).
  virtual std::optional<std::string> tableName(const std::string& table) = 0;
  virtual std::vector<CatalogueColumn> tableColumns(const std::string& table) = 0;
  virtual std::vector<CatalogueIndex> indexes(const std::string& table) = 0;
  virtual std::vector<CatalogueForeignKey> foreignKeys(const std::string& detailTable) = 0;
  virtual CatalogueKey key(const std::string& table, const std::string& column) = 0;
};

// True when `name` names a database on a server ("odbc:" and a connection string).
bool isServerName(std::string_view name);

// Connects to the server `name` names. Throws com::Error 4060 when it cannot, with the name
// and the server's words but never a password.
std::unique_ptr<ServerDatabase> openServerDatabase(const std::string& name);

}  // namespace tsql::detail
