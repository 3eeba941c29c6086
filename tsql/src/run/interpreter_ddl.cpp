// Schema statements of a batch, each handed to the function of schema/ that carries it out.
#include "run/interpreter.h"
#include "schema/ddl.h"

namespace tsql::detail {

void Interpreter::runDdl(const Statement& s, Frame&) {
  if (s.kind == StmtKind::CreateTable || s.kind == StmtKind::CreateView ||
      ((s.kind == StmtKind::CreateProcedure || s.kind == StmtKind::CreateFunction) && !s.isAlter))
    requireSchemaOf(db_, s.table);
  switch (s.kind) {
    case StmtKind::CreateSchema:
      createSchema(db_, s);
      break;
    case StmtKind::DropSchema:
      dropSchemas(db_, s);
      break;
    case StmtKind::CreateTable:
      createTable(db_, s);
      break;
    case StmtKind::DropTable:
      dropTables(db_, s);
      break;
    case StmtKind::CreateIndex:
      createIndex(db_, s);
      break;
    case StmtKind::DropIndex:
      dropIndexes(db_, s);
      break;
    case StmtKind::AlterTable:
      alterTable(db_, s);
      break;
    case StmtKind::CreateView:
      createView(db_, s);
      break;
    case StmtKind::DropView:
      dropViews(db_, s);
      break;
    case StmtKind::CreateProcedure:
    case StmtKind::CreateFunction:
      createRoutine(db_, s);
      break;
    case StmtKind::DropProcedure:
    case StmtKind::DropFunction:
      dropRoutines(db_, s);
      break;
    case StmtKind::Truncate:
      truncateTable(db_, s);
      break;
    case StmtKind::DropTrigger:
      for (const auto& n : s.names)
        if (!s.ifExists)
          throwSql(3701, "Cannot drop the trigger '" + n.last() +
                             "', because it does not exist or you do not have permission.");
      break;
    default:
      throwSql(102, "Statement not supported.");
  }
}

}  // namespace tsql::detail
