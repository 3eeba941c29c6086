#pragma once
// The suite database as it stands before release 21.2: the master-data tables that the data
// objects and the update read and write, as T-SQL scripts embedded at build time, and demo data
// that a user recognises (EU countries and their VAT history, German federal states, two charts
// of accounts with tax keys and rates, foreign keys of two systems, mappings, double-taxation
// rows).
#include <functional>
#include <string_view>
#include <vector>

#include "tsql/database.h"

namespace schema {

struct Script {
  std::string_view path;     // relative to schema/, e.g. "tables/010_Land.sql"
  std::string_view text;     // one T-SQL batch
  bool demo = false;         // in a folder named demo (demo/, update/demo/, release2102/demo/)
  bool afterUpdate = false;  // demo rows of tables that the update of release 21.2 creates
};

// Every embedded script in run order: the schema scripts, the demo scripts of release 21.01,
// then the demo scripts that need the tables of release 21.2 (release2102/demo/).
std::vector<Script> scripts();

// Runs the schema scripts, and the demo scripts of release 21.01 when `withDemoData`, on an
// empty database, in one transaction: on a failure nothing is left behind and the error names
// the script. The database then stands at 21.01. `include`, when given, picks the scripts by
// path (a test that wants only some tables).
void create(tsql::Database& db, bool withDemoData,
            const std::function<bool(std::string_view path)>& include = {});

// Adds the demo rows that need the tables of release 21.2 (the later one-stop-shop rate sets),
// in one transaction, to a demo database that the update of release 21.2 has brought up to date.
void addDemoDataAfterUpdate(tsql::Database& db);

}  // namespace schema
