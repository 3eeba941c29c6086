#pragma once
// The column table of a data class: every column of its row, declared once, with its select
// fragment, the typed property it fills and the names the class's tables know it by. From it the
// template derives the select list, the row read (mUpdateProperties) and, where the class writes
// rows, the row write (mUpdateFields), the name markers of filter and order texts
// (msRemapProperty), pvProperty in both directions and the lists of pvGetKeys and
// pvGetProperties.
//
//   const dataobjects::ColumnTable* OIExampleClass::columnTable() const {
//     using dataobjects::column;
//     using C = OIExampleClass;
//     static const dataobjects::ColumnTable table{
//         .columns = {
//             // column 0, the key: only a name for markers ("plID"/"ID" by name are the
//             template's) column("tExample.Ex_Id AS plID, ").markers({"plID", "ID"},
//             "tExample.Ex_Id"),
//             // read into plNr, readable as "plNr" and "Nr", writable only as "plNr"
//             column("tExample.Ex_Nr AS plNr, ", &C::plNr).names({"plNr", "Nr"}).writes({"plNr"})
//                 .marker("tExample.Ex_Nr").listed().key("Nr"),
//             // a rate read by name as formatted text
//             column("tExample.Ex_Satz AS pcSatz", &C::pcSatz).names({"pcSatz"})
//                 .readsAs([](C& c) { return com::Variant(c.formatted()); }).listed(),
//             // no row column: a selector writable by name
//             named(&C::wlNr).writes({"wlNr"}),
//         },
//         .writesRow = true};
//     return &table;
//   }
//   void OIExampleClass::initSQL() { msSelect = selectList(); msFrom = "tExample"; ... }
//
// A class whose modes read other columns returns another table per mode from columnTable().
// Where a list of the class does not follow its columns (another order, names that are no
// column), the table states it in `keys` or `properties`; where a name belongs to several
// columns, the first column in the table wins. A class that needs more than a table gives (it
// always may) overrides readRow, writeRow, columnFor, readByName, writeByName, listKeys or
// listProperties itself.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "com/members.h"
#include "com/variant.h"
#include "dataobjects/errors.h"

namespace dataobjects {

class DataObject;

// The default conversions of a row cell into a property of each kind: Long and Byte are the
// whole number of the leading number of the text (empty gives 0), Double that number, Boolean
// that number not 0, Single the number read from the text under the regional settings (empty
// gives 0), String the text, Date and Currency through BS_gdtConvertDate and BS_gcConvertCurrency.
void fromCell(int32_t& out, const com::Variant& cell, const ProgramFile& program);
void fromCell(uint8_t& out, const com::Variant& cell, const ProgramFile& program);
void fromCell(double& out, const com::Variant& cell, const ProgramFile& program);
void fromCell(float& out, const com::Variant& cell, const ProgramFile& program);
void fromCell(bool& out, const com::Variant& cell, const ProgramFile& program);
void fromCell(std::string& out, const com::Variant& cell, const ProgramFile& program);
void fromCell(com::DateValue& out, const com::Variant& cell, const ProgramFile& program);
void fromCell(com::Currency& out, const com::Variant& cell, const ProgramFile& program);

namespace detail {
// The class a lambda takes as its first parameter (a lambda over `C&`).
template <class F>
struct FirstArg : FirstArg<decltype(&F::operator())> {};
template <class R, class L, class A, class... Rest>
struct FirstArg<R (L::*)(A, Rest...) const> {
  using type = std::remove_cvref_t<A>;
};
template <class R, class A, class... Rest>
struct FirstArg<R (*)(A, Rest...)> {
  using type = std::remove_cvref_t<A>;
};
template <class F>
using ClassOf = typename FirstArg<std::remove_cvref_t<F>>::type;

ProgramFile programOf(const DataObject& o);
}  // namespace detail

// One entry of a column table: a row column (in select order) or, made with `named`, a name of
// the class that is no row column. Built by `column`/`named` and the setters below, which
// return the entry for chaining.
struct Column {
  std::string select{};  // the fragment of the select list, alias and separator included
  bool inRow = true;     // counts as a row column (its index is its place among those)

  // The property: row read, row write, value by name; empty where the entry has none.
  std::function<void(DataObject&, const com::Variant&)> fromRow{};
  std::function<com::Variant(DataObject&)> toRow{};
  std::function<com::Variant(DataObject&)> get{};
  std::function<void(DataObject&, const com::Variant&)> let{};

  std::vector<std::string> readNames{};    // pvProperty read
  std::vector<std::string> writeNames{};   // pvProperty write
  std::vector<std::string> markerNames{};  // name markers of filter and order texts
  std::string markerColumn{};              // what those markers stand for
  std::string listedName{};                // its place in pvGetProperties; empty: not listed
  std::string keyName{};                   // its place in pvGetKeys; empty: not listed

  // Readable and writable by name, and the names of its markers (where it has a marker column).
  Column& names(std::vector<std::string> n) {
    readNames = writeNames = markerNames = n;
    return *this;
  }
  Column& reads(std::vector<std::string> n) {
    readNames = std::move(n);
    return *this;
  }
  Column& writes(std::vector<std::string> n) {
    writeNames = std::move(n);
    return *this;
  }
  // The column expression that the name markers stand for (the names as given to `names`).
  Column& marker(std::string column) {
    markerColumn = std::move(column);
    return *this;
  }
  Column& markers(std::vector<std::string> n, std::string column) {
    markerNames = std::move(n);
    markerColumn = std::move(column);
    return *this;
  }
  // Listed in pvGetProperties under `name`, by default the first name it is read by.
  Column& listed(std::string name = {}) {
    listedName = name.empty() && !readNames.empty() ? readNames.front() : std::move(name);
    return *this;
  }
  Column& key(std::string name) {
    keyName = std::move(name);
    return *this;
  }
  // Not read by the row read, or not written by the row write (a key or a read-only column).
  Column& notRead() {
    fromRow = nullptr;
    return *this;
  }
  Column& notWritten() {
    toRow = nullptr;
    return *this;
  }
  // A property whose row read, row write or value by name differs from its type's default:
  // `f(C&, const Variant& cell)`, `f(C&) -> Variant`, `f(C&) -> Variant`, `f(C&, const Variant&)`.
  template <class F>
  Column& readsRowAs(F f) {
    using C = detail::ClassOf<F>;
    fromRow = [f](DataObject& o, const com::Variant& v) { f(static_cast<C&>(o), v); };
    return *this;
  }
  template <class F>
  Column& writesRowAs(F f) {
    using C = detail::ClassOf<F>;
    toRow = [f](DataObject& o) { return com::Variant(f(static_cast<C&>(o))); };
    return *this;
  }
  template <class F>
  Column& readsAs(F f) {
    using C = detail::ClassOf<F>;
    get = [f](DataObject& o) { return com::Variant(f(static_cast<C&>(o))); };
    return *this;
  }
  template <class F>
  Column& writesAs(F f) {
    using C = detail::ClassOf<F>;
    let = [f](DataObject& o, const com::Variant& v) { f(static_cast<C&>(o), v); };
    return *this;
  }
};

// A row column read by no property (the key, or one the class reads itself).
inline Column column(std::string select) { return Column{.select = std::move(select)}; }

// A row column read into `field` with the default conversion of its type (one of the kinds of
// fromCell; a property of another kind is `column(select).readsRowAs(...)`), written back as a
// Variant of its type; by name it is a Variant of its type, written with the conversion to it.
template <class C, class T>
Column column(std::string select, T C::*field) {
  Column c{.select = std::move(select)};
  c.fromRow = [field](DataObject& o, const com::Variant& v) {
    fromCell(static_cast<C&>(o).*field, v, detail::programOf(o));
  };
  c.toRow = [field](DataObject& o) { return com::Variant(static_cast<C&>(o).*field); };
  c.get = [field](DataObject& o) { return com::Variant(static_cast<C&>(o).*field); };
  c.let = [field](DataObject& o, const com::Variant& v) {
    static_cast<C&>(o).*field = com::fromVariant<T>(v);
  };
  return c;
}

// Names of the class that are no row column: a field (a selector) or, with readsAs/writesAs,
// a computed value; or only a marker.
template <class C, class T>
Column named(T C::*field) {
  Column c = column(std::string(), field);
  c.inRow = false;
  c.fromRow = nullptr;
  c.toRow = nullptr;
  return c;
}
inline Column named() { return Column{.inRow = false}; }

// The column table of a class (of one of its modes).
struct ColumnTable {
  std::vector<Column> columns{};
  // The names of pvGetKeys after "ID" and of pvGetProperties after "plID", where they do not
  // follow the columns' key() and listed() in column order.
  std::optional<std::vector<std::string>> keys{};
  std::optional<std::vector<std::string>> properties{};
  bool keysWithoutID = false;      // the key list has no "ID" entry at all
  bool writesRow = false;          // mUpdateFields writes the properties into the row
  bool markersIgnoreCase = false;  // markers compare without regard to case
  // The look-up raises the unknown-name error itself (the older generation's tables do, and so
  // add their own "msRemapProperty" line); otherwise the template's remapping raises it.
  bool lookupRaisesUnknown = false;

  // The fragments of the row columns, joined as they are.
  std::string select() const;
  const Column* readable(std::string_view name) const;
  const Column* writable(std::string_view name) const;
  const Column* marked(std::string_view name) const;
  void appendKeys(std::vector<com::Variant>& list) const;
  void appendProperties(std::vector<com::Variant>& list) const;
};

}  // namespace dataobjects
