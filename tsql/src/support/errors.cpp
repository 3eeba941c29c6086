// SQLite's failures in SQL Server's numbers and wording.
#include "support/errors.h"

#include <sqlite3.h>

#include <charconv>

#include "com/error.h"
#include "functions/builtins.h"
#include "support/ascii_case.h"
#include "tsql/database.h"

namespace tsql::detail {

void throwSql(int32_t number, std::string message) { throw SqlError(number, std::move(message)); }

void throwUncommittable() {
  throwSql(3930,
           "The current transaction cannot be committed and cannot support operations that write "
           "to the log file. Roll back the transaction.");
}

void throwSyntax(int32_t number, std::string message, std::string_view near) {
  SqlError e(number, std::move(message));
  e.severity = 15;
  e.native = std::string(near);
  throw e;
}

namespace {

std::string after(const std::string& s, std::string_view prefix) {
  return s.rfind(prefix, 0) == 0 ? s.substr(prefix.size()) : std::string();
}

std::string stripSchema(std::string name) {
  for (const char* p : {"main.", "temp."})
    if (name.rfind(p, 0) == 0) name = name.substr(5);
  return name;
}

std::string verbOf(std::string_view statement) {
  size_t b = 0;
  while (b < statement.size() && !std::isalpha(static_cast<unsigned char>(statement[b]))) ++b;
  size_t e = b;
  while (e < statement.size() && std::isalpha(static_cast<unsigned char>(statement[e]))) ++e;
  std::string v = toUpperAscii(statement.substr(b, e - b));
  if (v == "INSERT" || v == "UPDATE" || v == "DELETE" || v == "ALTER" || v == "MERGE")
    return v == "ALTER" ? "ALTER TABLE" : v;
  return "INSERT";
}

}  // namespace

SqlError sqliteError(sqlite3* db, int rc, std::string_view statement) {
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  int ext = db ? sqlite3_extended_errcode(db) : rc;
  auto make = [&](int32_t number, std::string text) {
    SqlError e(number, std::move(text));
    e.native = msg;
    e.statement = std::string(statement);
    return e;
  };
  // errors raised by the layer's own functions carry their number
  // (a name in a message may hold the prefix too: without a number after it, it is no such error)
  size_t pos = msg.find(kFunctionErrorPrefix);
  if (pos != std::string::npos) {
    std::string rest = msg.substr(pos + std::string_view(kFunctionErrorPrefix).size());
    size_t colon = rest.find(':');
    int32_t number = 0;
    auto [stop, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (colon != std::string::npos && ec == std::errc() && stop == rest.data() + colon) {
      SqlError e(number, rest.substr(colon + 1));
      e.statement = std::string(statement);
      return e;
    }
  }
  if (auto t = after(msg, "no such table: "); !t.empty())
    return make(208, "Invalid object name '" + stripSchema(t) + "'.");
  if (auto t = after(msg, "no such view: "); !t.empty())
    return make(208, "Invalid object name '" + stripSchema(t) + "'.");
  if (auto t = after(msg, "no such column: "); !t.empty())
    return make(207, "Invalid column name '" + t + "'.");
  if (auto t = after(msg, "no such index: "); !t.empty())
    return make(3701, "Cannot drop the index '" + stripSchema(t) +
                          "', because it does not exist or you do not have permission.");
  if (auto t = after(msg, "no such function: "); !t.empty())
    return make(195, "'" + t + "' is not a recognized built-in function name.");
  if (msg.rfind("table ", 0) == 0 && msg.find(" already exists") != std::string::npos) {
    std::string name = msg.substr(6, msg.find(" already exists") - 6);
    return make(2714,
                "There is already an object named '" + stripSchema(name) + "' in the database.");
  }
  if (msg.rfind("index ", 0) == 0 && msg.find(" already exists") != std::string::npos) {
    std::string name = msg.substr(6, msg.find(" already exists") - 6);
    return make(1913, "The operation failed because an index or statistics with name '" + name +
                          "' already exists.");
  }
  std::string verb = verbOf(statement);
  switch (ext) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE: {
      SqlError key = duplicateKeyError(db, after(msg, "UNIQUE constraint failed: "),
                                       ext == SQLITE_CONSTRAINT_PRIMARYKEY);
      SqlError e = make(key.number, key.message);
      e.severity = 14;  // SQL Server's level of a duplicate key
      return e;
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY: {
      SqlError e =
          make(547, "The " + verb + " statement conflicted with the FOREIGN KEY constraint.");
      e.state = 0;
      return e;
    }
    case SQLITE_CONSTRAINT_NOTNULL: {
      std::string col = after(msg, "NOT NULL constraint failed: ");
      std::string table = col.substr(0, col.find('.'));
      std::string c = col.find('.') == std::string::npos ? col : col.substr(col.find('.') + 1);
      std::string v = verb == "UPDATE" ? "UPDATE" : "INSERT";
      SqlError e = make(515, "Cannot insert the value NULL into column '" + c + "', table 'dbo." +
                                 table + "'; column does not allow nulls. " + v + " fails.");
      e.state = 2;
      return e;
    }
    case SQLITE_CONSTRAINT_CHECK: {
      std::string name = after(msg, "CHECK constraint failed: ");
      SqlError e = make(
          547, "The " + verb + " statement conflicted with the CHECK constraint \"" + name + "\".");
      e.state = 0;
      return e;
    }
    default:
      break;
  }
  if (ext == SQLITE_BUSY_SNAPSHOT)
    return make(1222,
                "Lock request time out period exceeded. Another program has written to the "
                "database since this transaction began to read; nothing of this statement was "
                "written. Run the transaction again from its beginning.");
  if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
    return make(1222,
                "Lock request time out period exceeded. Another program has been writing to the "
                "database for longer than the busy time-out of 10 s; nothing of this statement "
                "was written. Try again when that program has finished its work.");
  if ((rc & 0xFF) == SQLITE_READONLY) {
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return make(3906, std::string("Failed to update database \"") + (file ? file : "") +
                          "\" because the database is read-only.");
  }
  if ((rc & 0xFF) == SQLITE_INTERRUPT) return make(-2147217842, "Operation was canceled.");
  if (msg.find("syntax error") != std::string::npos) {
    size_t q1 = msg.find('"');
    size_t q2 = q1 == std::string::npos ? q1 : msg.find('"', q1 + 1);
    std::string near = q2 == std::string::npos ? std::string() : msg.substr(q1 + 1, q2 - q1 - 1);
    return make(102, "Incorrect syntax near '" + near + "'.");
  }
  return make(-2147467259, msg);
}

namespace {

std::string describe(const SqlError& e) {
  std::string d = e.message;
  if (!e.native.empty() && e.native != e.message && e.number != 102 && e.number != 105)
    d += " (SQLite: " + e.native + ")";
  if (!e.procedure.empty())
    d += " Procedure: " + e.procedure + ", line " + std::to_string(e.line) + ".";
  if (!e.statement.empty()) d += "\r\nStatement: " + e.statement;
  return d;
}

}  // namespace

com::Error toComError(const SqlError& e) {
  std::string d = describe(e);
  for (const SqlError& f : e.further)
    d += "\r\nMsg " + std::to_string(f.number) + ", Level " + std::to_string(f.severity) +
         ", State " + std::to_string(f.state) + ", Line " + std::to_string(f.line) + "\r\n" +
         describe(f);
  return com::Error(e.number, std::string(kErrorSource), d);
}

}  // namespace tsql::detail
