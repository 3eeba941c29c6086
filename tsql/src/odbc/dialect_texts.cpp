// What the backend says of its own to SQL Server, to PostgreSQL and to other servers.
#include "odbc/dialect_texts.h"

#include "tsql/quote.h"

namespace tsql::odbc {

namespace {

std::string sqlServerLock(const std::string& resource) {
  // held by the session: it ends with the connection, however the program ends
  return "DECLARE @result INT; EXEC @result = sp_getapplock @Resource = " +
         quoteUnicodeText(resource) +
         ", @LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = 0; SELECT @result";
}
std::string sqlServerUnlock(const std::string& resource) {
  return "EXEC sp_releaseapplock @Resource = " + quoteUnicodeText(resource) +
         ", @LockOwner = 'Session'";
}

// An advisory lock of the session, by a number made of the resource's name.
std::string postgresLock(const std::string& resource) {
  return "SELECT CASE WHEN pg_try_advisory_lock(hashtext(" + quoteText(resource) +
         ")) THEN 0 ELSE -1 END";
}
std::string postgresUnlock(const std::string& resource) {
  return "SELECT pg_advisory_unlock(hashtext(" + quoteText(resource) + "))";
}

std::string noLock(const std::string&) { return {}; }

// SET LANGUAGE first: it sets the date order of the language, which DATEFORMAT then replaces.
constexpr DialectTexts kSqlServer{"SET LANGUAGE Deutsch; SET DATEFORMAT dmy;",
                                  "SAVE TRANSACTION tsql_tran",
                                  "",
                                  "ROLLBACK TRANSACTION tsql_tran",
                                  "SELECT @@IDENTITY",
                                  sqlServerLock,
                                  sqlServerUnlock};
constexpr DialectTexts kPostgres{"SET DateStyle = 'ISO, DMY'",
                                 "SAVEPOINT tsql_tran",
                                 "RELEASE SAVEPOINT tsql_tran",
                                 "ROLLBACK TO SAVEPOINT tsql_tran",
                                 "SELECT lastval()",
                                 postgresLock,
                                 postgresUnlock};
// SQLite's driver, and the standard's savepoints for any other server.
constexpr DialectTexts kOther{"",
                              "SAVEPOINT tsql_tran",
                              "RELEASE SAVEPOINT tsql_tran",
                              "ROLLBACK TO SAVEPOINT tsql_tran",
                              "SELECT last_insert_rowid()",
                              noLock,
                              noLock};

}  // namespace

const DialectTexts& dialectTexts(Dialect dialect) {
  switch (dialect) {
    case Dialect::SqlServer:
      return kSqlServer;
    case Dialect::PostgreSql:
      return kPostgres;
    case Dialect::Other:
      break;
  }
  return kOther;
}

}  // namespace tsql::odbc
