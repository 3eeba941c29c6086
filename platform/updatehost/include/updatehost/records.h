#pragma once
// The column and index definition records that update modules pass to the database object of
// the update host, and the numbers they use for data types, attributes, index and relation types.
//
// Late-bound callers pass a record as a one-dimensional Variant array (lower bound 0) holding the
// fields in declared order, and a list of records as a one-dimensional Variant array of those
// (lower bound 0; an undimensioned array is an empty list).
#include <cstdint>
#include <string>
#include <vector>

#include "com/convert.h"
#include "com/error.h"
#include "com/variant.h"

namespace updatehost {

// DBUColumnDef::lAttribute
inline constexpr int32_t kColumnNothingSet = 0;  // neither NULL nor NOT NULL is stated
inline constexpr int32_t kColumnNull = 1;        // the column allows NULL
inline constexpr int32_t kColumnNotNull = 2;     // NOT NULL, with sDefault as default where given
inline constexpr int32_t kColumnIdentity =
    5;  // identity key of the table, numbered by the database

// DBUColumnDef::lDataType. The SQL type behind each code is the host's choice.
inline constexpr int32_t kTypeBoolean = 1;   // flag with the values -1 and 0
inline constexpr int32_t kTypeSmallInt = 2;  // small whole number
inline constexpr int32_t kTypeLong = 4;      // 32-bit integer: keys, foreign keys, years, numbers
inline constexpr int32_t kTypeAmount = 5;    // amount of money
inline constexpr int32_t kTypeDateTime = 8;  // date and time
inline constexpr int32_t kTypeText10 = 10;   // text of lSize characters
inline constexpr int32_t kTypeText14 = 14;   // text of lSize characters
inline constexpr int32_t kTypeText15 = 15;   // text of lSize characters; lSize 0 = unlimited
inline constexpr int32_t kTypeGuid = 19;     // GUID

// Index types of DBUDatabase::gCreateIndex.
inline constexpr int32_t kIndexPrimaryKey = 2;
inline constexpr int32_t kIndexUnique = 3;

// Relation types of DBUDatabase::gCreateRelation (4 deletes the detail rows with their master;
// the update modules also pass 6, whose meaning is the host's).
inline constexpr int32_t kRelationDeleteCascade = 4;

// One column definition, fields in declared order.
struct DBUColumnDef {
  int32_t lAttribute = kColumnNothingSet;
  int32_t lDataType = 0;
  int32_t lSize = 0;         // maximum length of text types; 0 otherwise
  std::string sDefault;      // default as SQL text ("0", "-1", "NEWID()") or empty
  std::string sDescription;  // stored in the host's column metadata
  std::string sName;
  friend bool operator==(const DBUColumnDef&, const DBUColumnDef&) = default;
};

// One index column.
struct DBUIndexColumn {
  std::string sName;
  int32_t lOrder = 0;
  friend bool operator==(const DBUIndexColumn&, const DBUIndexColumn&) = default;
};

namespace detail {
inline const com::Array& listOf(const com::Variant& v) {
  if (!v.isArray()) com::raise(com::err::TypeMismatch);
  return v.array();
}
// The items of a list; an undimensioned array is an empty list.
inline const std::vector<com::Variant>& itemsOf(const com::Array& a) {
  static const std::vector<com::Variant> none;
  if (!a.dimensioned()) return none;
  if (a.rank() != 1) com::raise(com::err::TypeMismatch);
  return a.elements();
}
inline const com::Array& recordOf(const com::Variant& v, size_t fields) {
  const com::Array& r = listOf(v);
  if (r.rank() != 1 || r.size() != fields) com::raise(com::err::TypeMismatch);
  return r;
}
}  // namespace detail

inline com::Variant toVariant(const DBUColumnDef& c) {
  return com::Array::of({com::Variant(c.lAttribute), com::Variant(c.lDataType),
                         com::Variant(c.lSize), com::Variant(c.sDefault),
                         com::Variant(c.sDescription), com::Variant(c.sName)});
}

inline com::Variant toVariant(const DBUIndexColumn& c) {
  return com::Array::of({com::Variant(c.sName), com::Variant(c.lOrder)});
}

template <class Record>
com::Variant toVariant(const std::vector<Record>& records) {
  std::vector<com::Variant> items;
  items.reserve(records.size());
  for (const Record& r : records) items.push_back(toVariant(r));
  return com::Array::of(std::move(items));
}

inline std::vector<DBUColumnDef> columnDefsFromVariant(const com::Variant& v) {
  std::vector<DBUColumnDef> out;
  for (const com::Variant& item : detail::itemsOf(detail::listOf(v))) {
    const com::Array& r = detail::recordOf(item, 6);
    const auto& e = r.elements();
    out.push_back(DBUColumnDef{com::toLong(e[0]), com::toLong(e[1]), com::toLong(e[2]),
                               com::toString(e[3]), com::toString(e[4]), com::toString(e[5])});
  }
  return out;
}

inline std::vector<DBUIndexColumn> indexColumnsFromVariant(const com::Variant& v) {
  std::vector<DBUIndexColumn> out;
  for (const com::Variant& item : detail::itemsOf(detail::listOf(v))) {
    const com::Array& r = detail::recordOf(item, 2);
    out.push_back(DBUIndexColumn{com::toString(r.elements()[0]), com::toLong(r.elements()[1])});
  }
  return out;
}

}  // namespace updatehost
