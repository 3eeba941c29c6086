#include "metadata.h"

#include <fmt/format.h>

#include "sql_text.h"

namespace updatehost {

using sql::literal;

namespace {

std::string tableIdOf(const std::string& table) {
  return fmt::format("(SELECT idSysQarnTable FROM dbo.tSysQarnTables WHERE dcTableName = {})",
                     literal(table));
}

}  // namespace

void Metadata::table(const std::string& table, const std::string& description) {
  db_.execute(fmt::format("EXEC dbo.SYSp_MetaTable_Persist @TableName = {}, @TableDescription = {}",
                          literal(table), literal(description)));
}

void Metadata::column(const std::string& table, const DBUColumnDef& c) {
  const int idType = c.lAttribute == kColumnIdentity ? 4 : 0;
  db_.execute(
      fmt::format("EXEC dbo.SYSp_MetaColumn_Persist @TableName = {}, @ColumnName = {}, "
                  "@ColumnDescription = {}, "
                  "@ColumnIDType = {}, @ColumnAnonymisieren = 0",
                  literal(table), literal(c.sName), literal(c.sDescription), idType));
  db_.execute(fmt::format(
      "UPDATE dbo.tSysQarnColumns SET dlDataType = {}, dlSize = {}, dlAttribute = {}, dcDefault = "
      "{} "
      "WHERE flSysQarnTable = {} AND dcColumnName = {}",
      c.lDataType, c.lSize, c.lAttribute, literal(c.sDefault), tableIdOf(table), literal(c.sName)));
}

void Metadata::setDefault(const std::string& table, const std::string& column,
                          const std::string& defaultSql) {
  db_.execute(
      fmt::format("UPDATE dbo.tSysQarnColumns SET dcDefault = {} WHERE flSysQarnTable = {} AND "
                  "dcColumnName = {}",
                  literal(defaultSql), tableIdOf(table), literal(column)));
}

void Metadata::index(const std::string& table, const std::string& indexName,
                     const std::vector<DBUIndexColumn>& columns, int32_t indexType,
                     const std::string& description) {
  int position = 0;
  for (const auto& c : columns)
    db_.execute(
        fmt::format("EXEC dbo.SYSp_MetaIndex_Persist @TableName = {}, @ColumnName = {}, @IndexName "
                    "= {}, @ColumnOrder = {}, "
                    "@IndexOrder = {}, @IndexType = {}, @Description = {}",
                    literal(table), literal(c.sName), literal(indexName), c.lOrder, ++position,
                    indexType, literal(description)));
}

bool Metadata::hasIndex(const std::string& table, const std::string& indexName) {
  auto results = db_.execute(fmt::format(
      "SELECT COUNT(*) FROM dbo.tSysQarnIndexes WHERE flSysQarnTable = {} AND dcIndexName = {}",
      tableIdOf(table), literal(indexName)));
  return !results.empty() && !results[0].rows.empty() && results[0].rows[0][0].i > 0;
}

void Metadata::relation(const std::string& name, const std::string& master,
                        const std::string& detail, const std::string& masterColumn,
                        const std::string& detailColumn, int32_t relationType) {
  db_.execute(
      fmt::format("EXEC dbo.SYSp_MetaRelation_Persist @MasterTableName = {}, @MasterColumnName = "
                  "{}, @DetailTableName = {}, "
                  "@DetailColumnName = {}, @RelationName = {}, @RelationType = {}",
                  literal(master), literal(masterColumn), literal(detail), literal(detailColumn),
                  literal(name), relationType));
}

std::optional<std::string> Metadata::relationName(const std::string& master,
                                                  const std::string& detail,
                                                  const std::string& masterColumn,
                                                  const std::string& detailColumn) {
  auto results = db_.execute(
      fmt::format("SELECT dcRelationName FROM dbo.tSysQarnRelations WHERE dcMasterTable = {} AND "
                  "dcDetailTable = {} "
                  "AND dcMasterColumn = {} AND dcDetailColumn = {}",
                  literal(master), literal(detail), literal(masterColumn), literal(detailColumn)));
  if (results.empty() || results[0].rows.empty()) return std::nullopt;
  return results[0].rows[0][0].text;
}

void Metadata::dropRelation(const std::string& name) {
  db_.execute(
      fmt::format("DELETE FROM dbo.tSysQarnRelations WHERE dcRelationName = {}", literal(name)));
}

void Metadata::registerTable(const std::string& application, const std::string& table,
                             int32_t flags) {
  db_.execute(fmt::format(
      "IF NOT EXISTS (SELECT idSysQarnTable FROM dbo.tSysQarnTables WHERE dcTableName = {0}) "
      "INSERT INTO dbo.tSysQarnTables (dcTableName, dcDescription) VALUES ({0}, N'')",
      literal(table)));
  db_.execute(
      fmt::format("UPDATE dbo.tSysQarnTables SET dcApplication = {}, dlRegisterFlags = {} WHERE "
                  "dcTableName = {}",
                  literal(application), flags, literal(table)));
}

}  // namespace updatehost
