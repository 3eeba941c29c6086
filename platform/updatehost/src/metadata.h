#pragma once
// The host's schema catalogue (tSysQarnTables, tSysQarnColumns, tSysQarnIndexes,
// tSysQarnRelations), written through the same procedures that update scripts call, so that a
// change made by DBUDatabase and one made by a script leave the same entries.
#include <optional>
#include <string>
#include <vector>

#include "tsql/database.h"
#include "updatehost/records.h"

namespace updatehost {

class Metadata {
 public:
  explicit Metadata(tsql::Database& db) : db_(db) {}

  void table(const std::string& table, const std::string& description);
  // dlIDType 4 for an identity key column, else 0; the definition is kept with it.
  void column(const std::string& table, const DBUColumnDef& column);
  void setDefault(const std::string& table, const std::string& column,
                  const std::string& defaultSql);
  void index(const std::string& table, const std::string& indexName,
             const std::vector<DBUIndexColumn>& columns, int32_t indexType,
             const std::string& description);
  bool hasIndex(const std::string& table, const std::string& indexName);
  void relation(const std::string& name, const std::string& master, const std::string& detail,
                const std::string& masterColumn, const std::string& detailColumn,
                int32_t relationType);
  // The name under which the catalogue knows the relation of these four names.
  std::optional<std::string> relationName(const std::string& master, const std::string& detail,
                                          const std::string& masterColumn,
                                          const std::string& detailColumn);
  void dropRelation(const std::string& name);
  void registerTable(const std::string& application, const std::string& table, int32_t flags);

 private:
  tsql::Database& db_;
};

}  // namespace updatehost
