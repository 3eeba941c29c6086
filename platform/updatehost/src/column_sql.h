#pragma once
// The SQL behind a column definition of an update module.
//
// Data-type codes:
//   1 flag (-1/0)  SMALLINT         (a BIT could not hold -1)
//   2 small number SMALLINT
//   4 integer      INT
//   5 amount       MONEY
//   8 date, time   DATETIME
//   10             VARCHAR(lSize)   (single-byte text, VARCHAR(MAX) for size 0)
//   14, 15         NVARCHAR(lSize)  (NVARCHAR(MAX) for size 0)
//   19 GUID        UNIQUEIDENTIFIER
// Attributes: 1 NULL, 2 NOT NULL, 0 neither stated (the column allows NULL), 5 INT IDENTITY(1,1)
// NOT NULL; the table's primary key is put on an identity column when the table is created,
// because the embedded database numbers only key columns. A non-empty sDefault becomes the named
// default constraint DF_<table>_<column>.
#include <string>

#include "updatehost/records.h"

namespace updatehost {

// The column's part of CREATE TABLE or ALTER TABLE ADD; raises 50505 for a definition that
// cannot be made. `operation` names the calling operation in the error source.
std::string columnSql(const std::string& table, const DBUColumnDef& column,
                      const std::string& operation);

}  // namespace updatehost
