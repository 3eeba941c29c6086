// The column table and what the template derives from it: the select list, the row read and
// write, the name markers, access by name and the key and property lists.
#include "dataobjects/columns.h"

#include "com/convert.h"
#include "conversion/conversion.h"
#include "dataobjects/dataobject.h"
#include "dataobjects/values.h"

namespace dataobjects {

void fromCell(int32_t& out, const com::Variant& cell, const ProgramFile&) { out = longOf(cell); }
void fromCell(uint8_t& out, const com::Variant& cell, const ProgramFile&) { out = byteOf(cell); }
void fromCell(double& out, const com::Variant& cell, const ProgramFile&) { out = numberOf(cell); }
void fromCell(bool& out, const com::Variant& cell, const ProgramFile&) {
  out = numberOf(cell) != 0;
}
void fromCell(std::string& out, const com::Variant& cell, const ProgramFile&) {
  assignText(out, cell);
}

void fromCell(float& out, const com::Variant& cell, const ProgramFile&) {
  // Through its text, read under the regional number settings.
  const std::string text = textOf(cell);
  out = text.empty() ? 0.0f : com::toSingle(com::Variant(text));
}

void fromCell(com::DateValue& out, const com::Variant& cell, const ProgramFile& program) {
  out = com::DateValue{bs::BS_gdtConvertDate(cell, program)};
}

void fromCell(com::Currency& out, const com::Variant& cell, const ProgramFile& program) {
  out = bs::BS_gcConvertCurrency(cell, program);
}

ProgramFile detail::programOf(const DataObject& o) { return o.traits().program; }

namespace {

bool listed(const std::vector<std::string>& names, std::string_view name, bool ignoreCase) {
  for (const auto& n : names)
    if (ignoreCase ? com::lowerCase(n) == com::lowerCase(name) : n == name) return true;
  return false;
}

}  // namespace

std::string ColumnTable::select() const {
  std::string s;
  for (const Column& c : columns)
    if (c.inRow) s += c.select;
  return s;
}

const Column* ColumnTable::readable(std::string_view name) const {
  for (const Column& c : columns)
    if (c.get && listed(c.readNames, name, false)) return &c;
  return nullptr;
}

const Column* ColumnTable::writable(std::string_view name) const {
  for (const Column& c : columns)
    if (c.let && listed(c.writeNames, name, false)) return &c;
  return nullptr;
}

const Column* ColumnTable::marked(std::string_view name) const {
  for (const Column& c : columns)
    if (!c.markerColumn.empty() && listed(c.markerNames, name, markersIgnoreCase)) return &c;
  return nullptr;
}

void ColumnTable::appendKeys(std::vector<com::Variant>& list) const {
  if (keysWithoutID) list.clear();
  if (keys) {
    for (const auto& k : *keys) list.emplace_back(k);
    return;
  }
  for (const Column& c : columns)
    if (!c.keyName.empty()) list.emplace_back(c.keyName);
}

void ColumnTable::appendProperties(std::vector<com::Variant>& list) const {
  if (properties) {
    for (const auto& p : *properties) list.emplace_back(p);
    return;
  }
  for (const Column& c : columns)
    if (!c.listedName.empty()) list.emplace_back(c.listedName);
}

// ---- the hooks a class need not write when it has a column table ----

std::string DataObject::selectList() const {
  const ColumnTable* table = columnTable();
  return table ? table->select() : std::string();
}

void DataObject::readRow() {
  const ColumnTable* table = columnTable();
  if (!table) return;
  int32_t index = 0;
  for (const Column& c : table->columns) {
    if (!c.inRow) continue;
    mlReadColumn = index;
    if (c.fromRow) c.fromRow(*this, column(index));
    ++index;
  }
}

void DataObject::writeRow() {
  const ColumnTable* table = columnTable();
  if (!table || !table->writesRow) return;
  int32_t index = 0;
  for (const Column& c : table->columns) {
    if (!c.inRow) continue;
    if (c.toRow && index != 0) setColumn(index, c.toRow(*this));
    ++index;
  }
}

std::optional<std::string> DataObject::columnFor(const std::string& name) {
  const ColumnTable* table = columnTable();
  if (!table) return std::nullopt;
  if (const Column* c = table->marked(name)) return c->markerColumn;
  if (table->lookupRaisesUnknown) unknownColumn(name);
  return std::nullopt;
}

std::optional<com::Variant> DataObject::readByName(const std::string& name) {
  const ColumnTable* table = columnTable();
  if (!table) return std::nullopt;
  if (const Column* c = table->readable(name)) return c->get(*this);
  return std::nullopt;
}

bool DataObject::writeByName(const std::string& name, const com::Variant& value) {
  const ColumnTable* table = columnTable();
  if (!table) return false;
  const Column* c = table->writable(name);
  if (!c) return false;
  c->let(*this, value);
  return true;
}

void DataObject::listKeys(std::vector<com::Variant>& list) {
  if (const ColumnTable* table = columnTable()) table->appendKeys(list);
}

void DataObject::listProperties(std::vector<com::Variant>& list) {
  if (const ColumnTable* table = columnTable()) table->appendProperties(list);
}

}  // namespace dataobjects
