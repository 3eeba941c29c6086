// Error chains: the newer generation's context lines (program file, class, operation) and the
// statement added to a failing gOpenSet where the class does so; the older generation's lines
// (class, operation) of OILandDBAClass; the errors the classes raise themselves.
#include "com/convert.h"
#include "countrydata/oilandclass.h"
#include "identity.h"
#include "scripted.h"

namespace countrydata::testing {
namespace {

using com::Variant;

const com::Error kServiceError(-2147217900, "rowsetcore", "Falsche Syntax");

Result oneLandRow(Variant kz = Variant(uint8_t{1})) {
  return Result{11, {landRow(14, std::move(kz), Variant(1.0), Variant(int32_t{38}))}};
}

std::string lines(std::initializer_list<const char*> contexts) {
  std::string out;
  for (const char* c : contexts) out += std::string("\r\n") + c;
  return out;
}

struct OpenFailureCase {
  const char* name;
  const char* progId;
  bool statementAdded;
  const char* context;
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) { *os << c.name; }

class OpenFailure : public ScriptedServices,
                    public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenFailure, CarriesTheContextOfItsGeneration) {
  const OpenFailureCase& c = GetParam();
  openFailure = kServiceError;
  com::ObjectPtr o = create(c.progId);
  com::Error e = errorOf([&] { open(o); });
  EXPECT_EQ(e.number(), kServiceError.number());
  EXPECT_EQ(e.source(), std::string(kStamp) + "rowsetcore" + lines({c.context}));
  const std::string statement = recordSet().log.last("glOpen").args.at(0).stringValue();
  EXPECT_EQ(e.description(),
            c.statementAdded ? "Falsche Syntax\r\n\r\n" + statement : "Falsche Syntax");
}

INSTANTIATE_TEST_SUITE_P(
    CountryData, OpenFailure,
    ::testing::Values(
        OpenFailureCase{"land", kLandProgId, true, "countrydata.OILandClass.gOpenSet"},
        OpenFailureCase{"details", kDetailsProgId, true, "countrydata.OILandDetails.gOpenSet"},
        OpenFailureCase{"dba", kDbaProgId, false, "OILandDBAClass.gOpenSet"},
        OpenFailureCase{"states", kBundeslandProgId, false,
                        "countrydata.OIBundeslandClass.gOpenSet"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedServices, ServiceErrorInsideMoveOfBothGenerations) {
  results = [](const std::string& sql) {
    if (sql.find("tLandDBA") != std::string::npos)
      return Result{27, {std::vector<Variant>(28, Variant(false))}};
    return oneLandRow();
  };
  for (auto [progId, context] : {std::pair{kLandProgId, "countrydata.OILandClass.gMove"},
                                 std::pair{kDbaProgId, "OILandDBAClass.gMove"}}) {
    com::ObjectPtr o = create(progId);
    open(o);
    recordSet().log.failOn("glMove", kServiceError);
    int32_t next = 3;
    bool read = true;
    com::Error e = errorOf([&] { oi(o).gMove(next, read); });
    EXPECT_EQ(e.number(), kServiceError.number());
    EXPECT_EQ(e.description(), "Falsche Syntax");
    EXPECT_EQ(e.source(), std::string(kStamp) + "rowsetcore" + lines({context}));
  }
}

TEST_F(ScriptedServices, CompositionFailureCarriesTheCompositionStep) {
  // Settings without the pattern texts: the type condition cannot be written.
  dbInfo = Variant(com::Array::of({Variant(""), Variant::date(2.0), Variant::date(2958465.0),
                                   Variant("yyyymmdd hh:nn:ss"), Variant("'")}));
  for (auto [progId, contexts] :
       {std::pair{kLandProgId,
                  lines({"countrydata.OILandClass.mInitSQL", "countrydata.OILandClass.gOpenSet"})},
        std::pair{kDbaProgId, lines({"OILandDBAClass.mInitSQL", "OILandDBAClass.gOpenSet"})}}) {
    com::ObjectPtr o = create(progId);
    com::Error e = errorOf([&] { open(o); });
    EXPECT_EQ(e.number(), com::err::SubscriptOutOfRange) << progId;
    EXPECT_TRUE(e.source().ends_with(contexts)) << e.source();
    EXPECT_EQ(recordSet().log.count("glOpen"), 0u) << progId;
  }
}

TEST_F(ScriptedServices, IndicatorAboveByteRangeFailsTheRowRead) {
  results = [](const std::string&) { return oneLandRow(Variant(int32_t{300})); };
  com::ObjectPtr land = create(kLandProgId);
  com::Error e = errorOf([&] { open(land); });
  EXPECT_EQ(e.number(), com::err::Overflow);
  EXPECT_TRUE(e.source().ends_with(
      lines({"countrydata.OILandClass.mUpdateProperties", "countrydata.OILandClass.gOpenSet"})))
      << e.source();
  EXPECT_TRUE(e.source().starts_with(kStamp));
  EXPECT_EQ(e.description(), "Overflow\r\n\r\n" + lastStatement());
}

TEST_F(ScriptedServices, NullCodeFailsTheDbaRowRead) {
  results = [](const std::string&) {
    std::vector<Variant> row(28, Variant(false));
    row[12] = Variant::null();
    return Result{27, {row}};
  };
  com::ObjectPtr dba = create(kDbaProgId);
  com::Error e = errorOf([&] { open(dba); });
  EXPECT_EQ(e.number(), com::err::InvalidUseOfNull);
  EXPECT_TRUE(
      e.source().ends_with(lines({"OILandDBAClass.mUpdateProperties", "OILandDBAClass.gOpenSet"})))
      << e.source();
}

TEST_F(ScriptedServices, YearOutsideItsBoundsIsRefused) {
  com::ObjectPtr dba = create(kDbaProgId);
  let(dba, "wlJahr", int32_t{2015});
  for (int32_t year : {1900, 3000, 0, -2015}) {
    com::Error e = errorOf([&] { let(dba, "wlJahr", year); });
    EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040361));
    EXPECT_EQ(e.description(), "Das Abfragejahr " + std::to_string(year) + " ist nicht zulässig !");
    EXPECT_EQ(e.source(),
              std::string(kStamp) + "countrydata" + lines({"OILandDBAClass.wlJahr - Let"}));
  }
  open(dba);
  EXPECT_TRUE(
      lastStatement().ends_with("AND dlSTADAT <= 2015 ORDER BY dlSTADAT DESC;"));  // unchanged
  for (int32_t year : {1901, 2999}) {
    let(dba, "wlJahr", year);
    open(dba);
    EXPECT_TRUE(lastStatement().ends_with("AND dlSTADAT <= " + std::to_string(year) +
                                          " ORDER BY dlSTADAT DESC;"));
  }
}

struct UnknownNameCase {
  const char* name;
  const char* progId;
  std::string getContext;  // lines after the raiser's source, reading
  std::string letContext;  // and writing
};

void PrintTo(const UnknownNameCase& c, std::ostream* os) { *os << c.name; }

class UnknownName : public ScriptedServices,
                    public ::testing::WithParamInterface<UnknownNameCase> {};

TEST_P(UnknownName, RaisesWithTheLabelsOfTheClass) {
  const UnknownNameCase& c = GetParam();
  com::ObjectPtr o = create(c.progId);
  open(o);
  std::string name = "Gibtsnicht";
  com::Error read = errorOf([&] { oi(o).pvProperty(name); });
  EXPECT_EQ(read.number(), 50099);
  EXPECT_EQ(read.description(), "unbekanntes Property [Gibtsnicht]");
  EXPECT_EQ(read.source(), std::string(kStamp) + "countrydata" + c.getContext);
  com::Error write = errorOf([&] { oi(o).pvProperty(name, Variant(int32_t{1})); });
  EXPECT_EQ(write.number(), 50099);
  EXPECT_EQ(write.description(), "unbekanntes Property [Gibtsnicht]");
  EXPECT_EQ(write.source(), std::string(kStamp) + "countrydata" + c.letContext);
}

INSTANTIATE_TEST_SUITE_P(
    CountryData, UnknownName,
    ::testing::Values(
        UnknownNameCase{"land", kLandProgId,
                        lines({"countrydata.OILandClass.pvProperty - Get (RecordSetClass700)",
                               "countrydata.OILandClass.pvProperty - Get"}),
                        lines({"countrydata.OILandClass.pvProperty - Let (RecordSetClass700)",
                               "countrydata.OILandClass.pvProperty - Let"})},
        UnknownNameCase{"details", kDetailsProgId,
                        lines({"countrydata.OILandDetails.pvProperty - Get (RecordSetClass700)"}),
                        lines({"countrydata.OILandDetails.pvProperty - Let (RecordSetClass700)"})},
        UnknownNameCase{"dba", kDbaProgId,
                        lines({"OILandDBAClass.pvProperty - Get (RecordSetClass700)"}),
                        lines({"OILandDBAClass.pvProperty - Let (RecordSetClass700)"})},
        UnknownNameCase{"states", kBundeslandProgId,
                        lines({"countrydata.OIBundeslandClass.pvProperty - Get (RecordSetClass700)",
                               "countrydata.OIBundeslandClass.pvProperty - Get"}),
                        lines({"countrydata.OIBundeslandClass.pvProperty - Let (RecordSetClass700)",
                               "countrydata.OIBundeslandClass.pvProperty - Let"})}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnknownColumnCase {
  const char* name;
  const char* progId;
  const char* text;
  const char* marked;  // the name as the description shows it
  const char* prefix;  // "countrydata.OILandClass." or "OILandDBAClass."
};

void PrintTo(const UnknownColumnCase& c, std::ostream* os) { *os << c.name; }

class UnknownColumn : public ScriptedServices,
                      public ::testing::WithParamInterface<UnknownColumnCase> {};

TEST_P(UnknownColumn, InFilterAndOrderTexts) {
  const UnknownColumnCase& c = GetParam();
  com::ObjectPtr o = create(c.progId);
  const std::string p = c.prefix;
  const std::string chain = "\r\n" + p + "msRemapProperty\r\n" + p + "msRemapProperties\r\n" + p;
  std::string filter = c.text;
  bool add = true;
  com::Error e = errorOf([&] { oi(o).gSetFilter(filter, add); });
  EXPECT_EQ(e.number(), 50099);
  EXPECT_EQ(e.description(), std::string("unbekannte Property [") + c.marked + "]");
  EXPECT_EQ(e.source(), std::string(kStamp) + "countrydata" + chain + "gSetFilter");
  EXPECT_EQ(filter, c.text);  // the caller's text stays as it was
  std::string order = c.text;
  e = errorOf([&] { oi(o).gSetOrder(order); });
  EXPECT_EQ(e.source(), std::string(kStamp) + "countrydata" + chain + "gSetOrder");
  // Nothing of the failed texts reaches the next statement.
  open(o);
  const std::string afterFailure = lastStatement();
  open(create(c.progId));
  EXPECT_EQ(afterFailure, lastStatement());
}

INSTANTIATE_TEST_SUITE_P(
    CountryData, UnknownColumn,
    ::testing::Values(
        UnknownColumnCase{"land", kLandProgId, "#ISO2# = 'AT' AND #Waehrung# = 'EUR'", "Waehrung",
                          "countrydata.OILandClass."},
        UnknownColumnCase{"details", kDetailsProgId, "#plLaendergruppe# > 0", "plLaendergruppe",
                          "countrydata.OILandDetails."},
        UnknownColumnCase{"dba", kDbaProgId, "#plSTADAT# > 2000", "plSTADAT", "OILandDBAClass."},
        UnknownColumnCase{"states", kBundeslandProgId, "#PsName# = 'x' OR #Name# = 'y'", "Name",
                          "countrydata.OIBundeslandClass."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedServices, GroupFilterErrorsGoThroughTheCommonContextStep) {
  auto land = com::createAs<OILandClassInterface>(kLandProgId);
  std::string filter = "#Nix# = 1";
  bool add = true;
  com::Error e = errorOf([&] { land->gSetFilterForGroupBy(filter, add); });
  EXPECT_EQ(e.number(), 50099);
  EXPECT_EQ(e.source(), std::string(kStamp) + "countrydata" +
                            lines({"countrydata.OILandClass.msRemapProperty",
                                   "countrydata.OILandClass.msRemapProperties",
                                   "countrydata.OILandClass.gSetFilterForGroupBy"}));
}

}  // namespace
}  // namespace countrydata::testing
