// OILandDBAClass: its traits, its column table (the yes/no codes among them), its statement and
// its member table.
#include "land_dba.h"

#include <algorithm>

#include "com/convert.h"
#include "dataobjects/membertable.h"
#include "dataobjects/values.h"

namespace countrydata {

namespace {

constexpr int32_t kInvalidYear = static_cast<int32_t>(0x80040361);

// The yes/no codes in the order of their columns, 7 to 27.
constexpr std::array<const char*, 21> kCodes = {
    "STAFRE", "STAANR", "STADIV", "STAZIN", "STALIZ", "STAVRA", "STAASR",
    "STAEKK", "STAEKG", "STOKA",  "STAUBV", "STAPUG", "STAFIK", "STAFAS",
    "STAEKU", "STAAUG", "STAEVG", "STASDV", "STAUSA", "STAVOK", "STAPRO"};

int32_t columnOfCode(std::string_view code) {
  auto it = std::find(kCodes.begin(), kCodes.end(), code);
  return OILandDBAClass::kFirstCode + static_cast<int32_t>(it - kCodes.begin());
}

}  // namespace

OILandDBAClass::OILandDBAClass()
    : DataObject(dataobjects::traitsOf("OILandDBAClass", dataobjects::Generation::Older)
                     .withoutStatementInOpenError()
                     .withStatementEnd(";")
                     .withColBound(kLastCode)) {}

void OILandDBAClass::wlJahr(int32_t year) {
  guarded("wlJahr - Let", [&] {
    if (year <= 1900 || year >= 3000)
      dataobjects::raiseOwn(traits().program, kInvalidYear,
                            "Das Abfragejahr " + std::to_string(year) + " ist nicht zulässig !");
    mlJahr = year;
  });
}

void OILandDBAClass::initSQL() {
  msSelect = "TOP 1 " + selectList();
  msFrom = "Land LEFT JOIN tLandDBA ON Land.La_Id = tLandDBA.flLand";
  msDefaultOrder = "dlSTADAT DESC";
  const std::string w = gsLikeOperator(0);
  msWhere = "Land.dcLandtyp Like '" + w + "S" + w + "' AND Land.La_Id=" + std::to_string(wlLandId) +
            " AND dlSTADAT <= " + std::to_string(mlJahr);
}

const dataobjects::ColumnTable* OILandDBAClass::columnTable() const {
  using dataobjects::column;
  using D = OILandDBAClass;
  static const dataobjects::ColumnTable table{.columns = [] {
    std::vector<dataobjects::Column> columns = {
        column("idLandDBA AS plID, "),
        column("flLand AS plLandID, ", &D::plLand_Id),
        column("La_Kurz AS psLandkurz, ", &D::msLandkurz),
        column("dlSTADAT as plSTADAT, ", &D::plSTADAT),
        column("dlSTABSJ as plSTABSJ, ", &D::plSTABSJ),
        column("dlSTABSS as plSTABSS, ", &D::plSTABSS),
        column("dlSTAFPR as plSTAFPR", &D::plSTAFPR),
    };
    int32_t c = kFirstCode;
    for (const char* code : kCodes) {
      columns.push_back(
          column(std::string(", db") + code + " as pb" + code)
              .readsRowAs([c](D& d, const com::Variant& v) { d.mbCodes[c] = com::toBoolean(v); }));
      ++c;
    }
    return columns;
  }()};
  return &table;
}

const com::MemberTable& OILandDBAClass::members() const {
  using com::Args;
  using com::Variant;
  using D = OILandDBAClass;
  auto codeMember = [](const char* code) {
    const int32_t c = columnOfCode(code);
    return com::property<D>(
        std::string("pb") + code, [c](D& d, Args) { return Variant(d.code(c)); },
        [c](D& d, Args, const Variant& v) { d.code(c, com::toBoolean(v)); });
  };
  static const com::MemberTable table = dataobjects::memberTable(
      "_OILandDBAClass",
      {
          codeMember("STAANR"),
          codeMember("STAASR"),
          codeMember("STAAUG"),
          codeMember("STADIV"),
          codeMember("STAEKG"),
          codeMember("STAEKK"),
          codeMember("STAEKU"),
          codeMember("STAEVG"),
          codeMember("STAFAS"),
          codeMember("STAFIK"),
          codeMember("STAFRE"),
          codeMember("STALIZ"),
          codeMember("STAPRO"),
          codeMember("STAPUG"),
          codeMember("STASDV"),
          codeMember("STAUBV"),
          codeMember("STAUSA"),
          codeMember("STAVOK"),
          codeMember("STAVRA"),
          codeMember("STAZIN"),
          codeMember("STOKA"),
          com::field<D>("plLand_Id", &D::plLand_Id),
          com::field<D>("plSTABSJ", &D::plSTABSJ),
          com::field<D>("plSTABSS", &D::plSTABSS),
          com::field<D>("plSTADAT", &D::plSTADAT),
          com::field<D>("plSTAFPR", &D::plSTAFPR),
          com::field<D>("wlLandId", &D::wlLandId),
          dataobjects::cursorFlags(),
          com::propertyGet<D>("pbSTAAFI", [](D& d, Args) { return Variant(d.pbSTAAFI()); }),
          [] {
            com::Member m;
            m.name = "wlJahr";
            m.kind = com::Member::Kind::Property;
            m.let = [](com::Object& o, Args, const Variant& v) {
              static_cast<D&>(o).wlJahr(com::toLong(v));
            };
            return m;
          }(),
          dataobjects::twinProperties(),
          dataobjects::templateSlots(),
          dataobjects::twinMethods(),
      });
  return table;
}

}  // namespace countrydata
