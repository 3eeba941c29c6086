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
  std::string_view path;  // relative to schema/, e.g. "tables/010_Land.sql"
  std::string_view text;  // one T-SQL batch
  bool demo = false;      // in a folder named demo (demo/, update/demo/)
};

// Every embedded script in run order: the schema scripts, then the demo scripts.
std::vector<Script> scripts();

// Runs the schema scripts, and the demo scripts when `withDemoData`, on an empty database, in
// one transaction: on a failure nothing is left behind and the error names the script.
// `include`, when given, picks the scripts by path (a test that wants only some tables).
void create(tsql::Database& db, bool withDemoData,
            const std::function<bool(std::string_view path)>& include = {});

}  // namespace schema
