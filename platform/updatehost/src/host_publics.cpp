#include "host_publics.h"

#include <fmt/format.h>

#include "com/convert.h"
#include "com/error.h"
#include "com/registry.h"
#include "host_errors.h"
#include "propbag/propertycol.h"
#include "sql_text.h"
#include "transaction.h"
#include "tsql/catalogue.h"
#include "updatehost/statusbar.h"

namespace updatehost {

namespace {

constexpr const char* kObject = "UpdatePublics";
// SQL Server's numbers for a duplicate primary key and a duplicate unique index entry.
constexpr int32_t kDuplicateKey = 2627;
constexpr int32_t kDuplicateIndexKey = 2601;

[[noreturn]] void fail(int32_t number, const char* operation, const std::string& description) {
  hosterr::raise(number, kObject, operation, description);
}

template <class F>
auto withContext(const char* operation, F&& f) -> decltype(f()) {
  return hosterr::withContext(kObject, operation, std::forward<F>(f));
}

void requireZero(int32_t value, const char* name, const char* operation) {
  if (value != 0)
    com::raise(com::err::InvalidCall, std::string("updatehost.") + kObject + "." + operation,
               fmt::format("{} muss 0 sein, nicht {}", name, value));
}

// The whole numbers of a one-dimensional array, in index order.
std::vector<int32_t> numbersOf(const com::Array& a) {
  std::vector<int32_t> out;
  if (!a.dimensioned()) return out;
  if (a.rank() != 1) com::raise(com::err::TypeMismatch);
  for (const auto& v : a.elements()) out.push_back(com::toLong(v));
  return out;
}

}  // namespace

HostDatabase& HostPublics::db(const char* operation) {
  if (!db_) fail(hosterr::NoDatabase, operation, "gSetDatabase wurde nicht aufgerufen");
  if (finished_) fail(hosterr::NoDatabase, operation, "gFinish wurde bereits aufgerufen");
  return *db_;
}

void HostPublics::gSetDatabase(const std::shared_ptr<DBUDatabase>& oDBU) {
  auto host = std::dynamic_pointer_cast<HostDatabase>(oDBU);
  if (!host)
    com::raise(com::err::TypeMismatch, std::string("updatehost.") + kObject + ".gSetDatabase",
               "UpdatePublics arbeitet nur mit dem Datenbankobjekt des Update-Hosts");
  db_ = std::move(host);
  finished_ = false;
}

void HostPublics::gFinish() {
  withContext("gFinish", [&] {
    db("gFinish").database().execute(
        "UPDATE dbo.tSysDBVersion SET ddtLetztesUpdate = GETDATE() WHERE idDBVersion = 1");
    finished_ = true;
  });
}

void HostPublics::gSetDBVersion(int32_t lVersion, const std::string& sVersion) {
  withContext("gSetDBVersion", [&] {
    auto& host = db("gSetDBVersion");
    if (lVersion <= 0 || sVersion.empty() || sVersion.size() > 20)
      com::raise(com::err::InvalidCall, std::string("updatehost.") + kObject + ".gSetDBVersion",
                 fmt::format("Ungültige Version {} '{}'", lVersion, sVersion));
    host.database().execute(fmt::format(
        "IF EXISTS (SELECT idDBVersion FROM dbo.tSysDBVersion WHERE idDBVersion = 1) "
        "UPDATE dbo.tSysDBVersion SET dlVersion = {0}, dcVersion = {1}, ddtGeaendertAm = "
        "GETDATE() WHERE idDBVersion = 1 "
        "ELSE INSERT INTO dbo.tSysDBVersion (idDBVersion, dlVersion, dcVersion, "
        "ddtGeaendertAm) VALUES (1, {0}, {1}, GETDATE())",
        lVersion, sql::literal(sVersion)));
    raiseSetStatusbar(kStatusDetail, com::Variant("Datenbankversion " + sVersion));
  });
}

void HostPublics::gInsertRecord(const std::string& sTable, const com::Array& vFields) {
  withContext("gInsertRecord", [&] {
    constexpr const char* op = "gInsertRecord";
    auto& host = db(op);
    sql::requireName(sTable, "die Tabelle", kObject, op);
    if (vFields.rank() != 2 || vFields.lbound(1) != 0 || vFields.ubound(1) != 1)
      fail(hosterr::BadDefinition, op, "Die Felder müssen ein Feld (0 To 1, 0 To n) sein");
    std::string names, values;
    for (int32_t k = vFields.lbound(2); k <= vFields.ubound(2); ++k) {
      const std::string name = com::toString(vFields.at({0, k}));
      sql::requireName(name, "die Spalte", kObject, op);
      const std::string value = com::toString(vFields.at({1, k}));
      names += (names.empty() ? "" : ", ") + sql::bracket(name);
      values += (values.empty() ? "" : ", ") + (value.empty() ? std::string("NULL") : value);
    }
    if (names.empty())
      fail(hosterr::BadDefinition, op, fmt::format("Keine Felder für die Tabelle '{}'", sTable));
    const std::string statement =
        fmt::format("INSERT INTO {} ({}) VALUES ({})", sql::bracket(sTable), names, values);
    try {
      host.gExecute(statement);
    } catch (com::Error& e) {
      if (e.number() == kDuplicateKey || e.number() == kDuplicateIndexKey)
        fail(hosterr::RowExists, op,
             fmt::format("Der Datensatz existiert bereits: {}\r\n{}", e.description(), statement));
      e.setDescription(e.description() + "\r\n" + statement);  // the caller composed no SQL
      throw;
    }
  });
}

std::string HostPublics::gsBuildPropString(int32_t lApplication, const com::Array& vPropertyDefs) {
  return withContext("gsBuildPropString", [&] {
    constexpr const char* op = "gsBuildPropString";
    if (lApplication <= 0)
      com::raise(com::err::InvalidCall, std::string("updatehost.") + kObject + "." + op,
                 fmt::format("Ungültige Anwendung {}", lApplication));
    if (vPropertyDefs.rank() != 2 || vPropertyDefs.lbound(1) != 0 || vPropertyDefs.ubound(1) != 3)
      fail(hosterr::BadDefinition, op, "Die Eigenschaften müssen ein Feld (0 To 3, 0 To n) sein");
    auto collection = com::createAs<propbag::PrCPropertyColClass>(propbag::kPropertyColProgId);
    for (int32_t k = vPropertyDefs.lbound(2); k <= vPropertyDefs.ubound(2); ++k) {
      const std::string name = com::toString(vPropertyDefs.at({0, k}));
      collection->gAddProperty(name, "", com::toLong(vPropertyDefs.at({1, k})), "");
      collection->gSetProperty(name, vPropertyDefs.at({3, k}));
    }
    std::string out;
    collection->gSerialize(false, out);
    return out;
  });
}

int32_t HostPublics::glGetRegisterId(int32_t lRegister, int32_t lLevel) {
  return withContext("glGetRegisterId", [&] {
    auto id = db("glGetRegisterId")
                  .gvntGetValue(fmt::format("SELECT idDokRegister FROM dbo.tDokRegister WHERE "
                                            "dlRegisterNr = {} AND dlAktenbereich = {}",
                                            lRegister, lLevel));
    if (id.isEmpty() || id.isNull())
      fail(hosterr::RegisterMissing, "glGetRegisterId",
           fmt::format("Das Register {} gibt es im Aktenbereich {} nicht", lRegister, lLevel));
    return com::toLong(id);
  });
}

void HostPublics::gRegisterTable(const std::string& sApplication, const std::string& sTable,
                                 int32_t lOption) {
  withContext("gRegisterTable", [&] {
    constexpr const char* op = "gRegisterTable";
    auto& host = db(op);
    sql::requireName(sTable, "die Tabelle", kObject, op);
    auto table = tsql::Catalogue(host.database()).tableName(sTable);
    if (!table)
      fail(hosterr::TableMissing, op, fmt::format("Die Tabelle '{}' existiert nicht", sTable));
    Metadata(host.database()).registerTable(sApplication, *table, lOption);
  });
}

void HostPublics::gSetTemplateValidity(int32_t lApplication, int32_t lYear, int32_t lOption1,
                                       int32_t lOption2, int32_t lOption3,
                                       const com::Array& vTemplateKeys,
                                       const com::Array& vKeyOptions, int32_t lOption4,
                                       int32_t lOption5, int32_t lOption6) {
  withContext("gSetTemplateValidity", [&] {
    constexpr const char* op = "gSetTemplateValidity";
    auto& host = db(op);
    const std::string source = std::string("updatehost.") + kObject + "." + op;
    requireZero(lOption2, "lOption2", op);
    requireZero(lOption4, "lOption4", op);
    requireZero(lOption5, "lOption5", op);
    requireZero(lOption6, "lOption6", op);
    if (lOption3 != 1)
      com::raise(com::err::InvalidCall, source, fmt::format("Unbekannte Art {}", lOption3));
    if (lYear < 1900 || lYear > 9999 || (lOption1 != 0 && lOption1 < lYear))
      com::raise(com::err::InvalidCall, source,
                 fmt::format("Ungültige Jahre {} bis {}", lYear, lOption1));
    const auto keys = numbersOf(vTemplateKeys);
    const auto variants = numbersOf(vKeyOptions);
    if (keys.empty() || variants.size() != keys.size())
      com::raise(com::err::InvalidCall, source, "Zu jedem Vorlagenschlüssel gehört genau ein Wert");
    inTransaction(host.database(), [&] {
      for (size_t i = 0; i < keys.size(); ++i)
        host.database().execute(fmt::format(
            "IF EXISTS (SELECT idDokVGueltigkeit FROM dbo.tDokVGueltigkeit WHERE flIDApp "
            "= {0} AND dlDokVKey = {1} AND dlVariante = {2}) "
            "UPDATE dbo.tDokVGueltigkeit SET dlJahrVon = {3}, dlJahrBis = {4} WHERE "
            "flIDApp = {0} AND dlDokVKey = {1} AND dlVariante = {2} "
            "ELSE INSERT INTO dbo.tDokVGueltigkeit (flIDApp, dlDokVKey, dlVariante, "
            "dlJahrVon, dlJahrBis) VALUES ({0}, {1}, {2}, {3}, {4})",
            lApplication, keys[i], variants[i], lYear, lOption1));
    });
  });
}

}  // namespace updatehost
