#pragma once
// The OSS and MOSS lookups over the scripted platform services: the country objects are the real
// OILandClass of countrydata.so, loaded from the server path when first created, whose record
// sets are the scripted ones too. The statements that reach the scripted CRecordsets are served
// rows by the test.
#include <gtest/gtest.h>

#include <functional>

#include "com/convert.h"
#include "com/registry.h"
#include "countrydata/oilandclass.h"
#include "service_doubles/services.h"
#include "taxkeydata/oisteuersatzclass.h"
#include "test_support/error_of.h"

namespace taxkeydata::test {

using com::Variant;
using Row = service_doubles::ScriptedCRecordset::Row;

inline com::DateValue on(int y, int m, int d) { return com::DateValue{com::dateSerial(y, m, d)}; }
inline com::Currency percent(int64_t hundredths) {
  return com::Currency::fromScaled(hundredths * 100);
}

// Rows of the country lists as the record set serves them.
inline Row mossRow(int32_t country, const char* name, int64_t hundredths, const char* iso2) {
  return Row{{"ID", Variant(country)},
             {"Bez", Variant(name)},
             {"Proz", Variant(percent(hundredths))},
             {"ISO2", Variant(iso2)}};
}
inline Row ossRow(int32_t id, int32_t country, const char* name, int64_t hundredths,
                  const char* iso2) {
  return Row{{"ID", Variant(id)},
             {"LAND_ID", Variant(country)},
             {"Bez", Variant(name)},
             {"Proz", Variant(percent(hundredths))},
             {"ISO2", Variant(iso2)}};
}

// Every OILandClass created by its class identifier while it lives: the real class of
// countrydata.so, recorded on its way to the creator.
class CountryObjects {
 public:
  CountryObjects() {
    com::createObject(countrydata::kLandProgId);  // loads countrydata.so
    for (const com::ClassInfo& c : com::Registry::instance().classes())
      if (c.progId == countrydata::kLandProgId) real_ = c;
    com::ClassInfo recording = real_;
    recording.factory = [this] {
      com::ObjectPtr o = real_.factory();
      created.push_back(o);
      return o;
    };
    com::Registry::instance().registerClass(recording);
  }
  ~CountryObjects() { com::Registry::instance().unregisterClass(countrydata::kLandClsid); }
  CountryObjects(const CountryObjects&) = delete;
  CountryObjects& operator=(const CountryObjects&) = delete;

  countrydata::OILandClassInterface& at(size_t i) {
    return *com::query<countrydata::OILandClassInterface>(created.at(i));
  }
  std::vector<com::ObjectPtr> created;

 private:
  com::ClassInfo real_;
};

class OssLookups : public ::testing::Test {
 protected:
  OssLookups() {
    services.crecordsets.setup([this](service_doubles::ScriptedCRecordset& rs) {
      rs.resolver = [this](const std::string& sql) { return rowsFor(sql); };
    });
  }
  // What the CRecordsets serve for a statement (by its beginning: the two lists, the two
  // statements by rate id).
  std::vector<Row> rowsFor(const std::string& sql) {
    if (sql.find("tLandDetails AS d1") != std::string::npos) return mossRows;
    if (sql.find("REt_MossSteuersaetze AS d1") != std::string::npos) return ossRows;
    return rateRows;
  }
  // The statements the CRecordsets ran, in order, each with its option.
  std::vector<std::pair<std::string, int32_t>> statements() {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const auto& rs : services.crecordsets.created())
      for (const auto& call : rs->log.calls())
        if (call.name == "glExecute")
          out.emplace_back(call.args.at(0).stringValue(), call.args.at(1).longValue());
    return out;
  }
  std::vector<std::string> calls() { return services.crecordsets.last().log.names(); }

  std::vector<Row> mossRows, ossRows, rateRows;
  service_doubles::Services services;
  CountryObjects countries;
  std::shared_ptr<OISteuerSatzClass> rate = std::make_shared<OISteuerSatzClass>();
};

inline const std::string kStamp = "002100020000|taxkeydata|";
inline const std::string kCountryStamp = "002100020000|countrydata|";
inline std::string lines(std::initializer_list<const char*> contexts) {
  std::string out;
  for (const char* c : contexts) out += std::string("\r\n") + c;
  return out;
}

using test_support::errorOf;

}  // namespace taxkeydata::test
