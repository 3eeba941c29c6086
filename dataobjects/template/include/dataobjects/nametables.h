#pragma once
// Name tables of a class: which names pvProperty reads and writes, and which column expression
// a name marker in a filter or order text stands for. First match wins; names compare exactly.
//
//   static const dataobjects::ReadTable<OIExampleClass> reads = {
//       {{"plNr", "Nr"}, dataobjects::reads(&OIExampleClass::plNr)},
//       {{"Steuerart"}, [](OIExampleClass& c) { return c.pvSteuerart(nullptr); }},
//   };
//   std::optional<com::Variant> OIExampleClass::readByName(const std::string& n) {
//     return dataobjects::readNamed(reads, *this, n);
//   }
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/members.h"

namespace dataobjects {

template <class C>
struct NamedRead {
  std::vector<std::string> names;
  std::function<com::Variant(C&)> get;
};
template <class C>
using ReadTable = std::vector<NamedRead<C>>;

template <class C>
struct NamedWrite {
  std::vector<std::string> names;
  std::function<void(C&, const com::Variant&)> let;
};
template <class C>
using WriteTable = std::vector<NamedWrite<C>>;

struct NamedColumn {
  std::vector<std::string> names;
  std::string column;
};
using MarkerTable = std::vector<NamedColumn>;

inline bool listed(const std::vector<std::string>& names, std::string_view name) {
  for (const auto& n : names)
    if (n == name) return true;
  return false;
}

template <class C>
std::optional<com::Variant> readNamed(const ReadTable<C>& table, C& c, std::string_view name) {
  for (const auto& e : table)
    if (listed(e.names, name)) return e.get(c);
  return std::nullopt;
}

template <class C>
bool writeNamed(const WriteTable<C>& table, C& c, std::string_view name, const com::Variant& v) {
  for (const auto& e : table)
    if (listed(e.names, name)) {
      e.let(c, v);
      return true;
    }
  return false;
}

inline std::optional<std::string> columnNamed(const MarkerTable& table, std::string_view name) {
  for (const auto& e : table)
    if (listed(e.names, name)) return e.column;
  return std::nullopt;
}

// A field read as a Variant of its own type.
template <class C, class T>
std::function<com::Variant(C&)> reads(T C::*field) {
  return [field](C& c) { return com::Variant(c.*field); };
}

// A field written with the value converted to its type (no checks of a typed setter).
template <class C, class T>
std::function<void(C&, const com::Variant&)> writes(T C::*field) {
  return [field](C& c, const com::Variant& v) { c.*field = com::fromVariant<T>(v); };
}

}  // namespace dataobjects
