#pragma once
// Pieces of T-SQL text that the host composes: checked names, quoted literals and the names the
// host gives the objects it creates.
#include <string>
#include <string_view>
#include <vector>

namespace updatehost::sql {

// A plain name: a letter or "_" first, then letters, digits and "_". Only such names are put
// into statements, so a name can never change what a statement does.
bool isName(std::string_view name);
// Raises 50505 naming `what` when `name` is not a plain name.
void requireName(std::string_view name, std::string_view what, const std::string& object,
                 const std::string& operation);

std::string bracket(std::string_view name);  // [name]
std::string literal(std::string_view text);  // N'text' with every ' doubled

// Names of the objects the host creates.
std::string primaryKeyName(std::string_view table);  // PK_<table>
std::string uniqueIndexName(std::string_view table,
                            const std::vector<std::string>& columns);  // UQ_<table>_<c1>_<c2>
std::string indexName(std::string_view table,
                      const std::vector<std::string>& columns);            // IX_<table>_<c1>_<c2>
std::string defaultName(std::string_view table, std::string_view column);  // DF_<table>_<column>
// <detail>_<master>_<detail column>_<master column>
std::string relationName(std::string_view master, std::string_view detail,
                         std::string_view masterColumn, std::string_view detailColumn);

// Case-insensitive equality of names (ASCII, as the database compares them).
bool sameName(std::string_view a, std::string_view b);

}  // namespace updatehost::sql
