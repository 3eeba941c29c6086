// The statement: the class's parts, the caller's filter and order with their name markers, and
// the two assembly forms.
#include <fmt/format.h>

#include "com/convert.h"
#include "com/format.h"
#include "dataobjects/dataobject.h"

namespace dataobjects {

void DataObject::mInitSQL() {
  guarded("mInitSQL", [&] {
    // A set that failed to open was never closed: its parts must not leak into this statement.
    msSelect.clear();
    msFrom.clear();
    msWhere.clear();
    msDefaultOrder.clear();
    initSQL();
    assemble();
  });
}

std::string DataObject::condition() const {
  if (!mbFilterAdd || msWhere.empty()) return msFilter;
  if (msFilter.empty()) return msWhere;
  return msWhere + " AND (" + msFilter + ")";
}

void DataObject::assemble() {
  const std::string c = condition();
  if (traits_.assembly == Assembly::Plain) {
    msSQL = "Select " + msSelect + " FROM " + msFrom;
    if (!c.empty()) msSQL += " WHERE " + c;
  } else {
    msSQL = "SELECT " + msSelect + " FROM " + msFrom;
    if (msGroupBy.empty()) {
      if (!c.empty()) msSQL += " WHERE " + c;
    } else {
      if (!msGroupFilter.empty()) msSQL += " WHERE " + msGroupFilter;
      msSQL += " GROUP BY " + msGroupBy;
      if (!c.empty()) msSQL += " HAVING " + c;
    }
  }
  if (!msOrder.empty())
    msSQL += " ORDER BY " + msOrder;
  else if (!msDefaultOrder.empty())
    msSQL += " ORDER BY " + msDefaultOrder;
  msSQL += traits_.statementEnd;
  mbFilterAdd = true;
  mbGroupFilterAdd = true;
  msFilter.clear();
  msOrder.clear();
  msGroupBy.clear();
}

void DataObject::gSetFilter(std::string& sFilter, bool& bFilterAdd) {
  guarded("gSetFilter", [&] {
    // A filter that fails to translate leaves the filter state as it was.
    if (!sFilter.empty()) {
      std::string translated = msRemapProperties(sFilter);
      sFilter = translated;
      msFilter = std::move(translated);
    }
    mbFilterAdd = bFilterAdd;
  });
}

void DataObject::gSetOrder(std::string& sSortOrder) {
  guarded("gSetOrder", [&] {
    if (sSortOrder.empty()) return;
    sSortOrder = msRemapProperties(sSortOrder);
    msOrder = sSortOrder;
  });
}

void DataObject::gSetFilterForGroupBy(std::string& sFilter, bool& bFilterAdd) {
  try {
    if (!sFilter.empty()) {
      std::string translated = msRemapProperties(sFilter);
      sFilter = translated;
      msGroupFilter = std::move(translated);
    }
    mbGroupFilterAdd = bFilterAdd;
  } catch (...) {
    // This one reports through the common context step, whatever the class's generation.
    bs::BS_gAddContext(traits_.program, "gSetFilterForGroupBy", traits_.className);
  }
}

std::string DataObject::msRemapProperties(std::string text) {
  return guarded("msRemapProperties", [&] {
    // One text uses one kind of marker: vertical tab + "#" where that pair occurs, else "#".
    const std::string marker = text.find("\v#") != std::string::npos ? "\v#" : "#";
    size_t from = 0;
    for (;;) {
      size_t first = text.find(marker, from);
      if (first == std::string::npos) break;
      size_t second = text.find(marker, first + marker.size());
      if (second == std::string::npos) break;
      std::string name = text.substr(first + marker.size(), second - first - marker.size());
      text.replace(first, second + marker.size() - first, msRemapProperty(name));
      // Searching again from the start of the text finds nothing before the replacement that
      // was not there already, except a marker that ends inside it.
      from = first >= marker.size() - 1 ? first - (marker.size() - 1) : 0;
    }
    return text;
  });
}

std::string DataObject::msRemapProperty(const std::string& name) {
  return guarded("msRemapProperty", [&] {
    std::optional<std::string> c = columnFor(name);
    if (!c)
      raiseOwn(traits_.program, errnum::UnknownProperty, "unbekannte Property [" + name + "]");
    return *c;
  });
}

void DataObject::unknownColumn(const std::string& name) {
  guarded("msRemapProperty", [&] {
    raiseOwn(traits_.program, errnum::UnknownProperty, "unbekannte Property [" + name + "]");
  });
  __builtin_unreachable();
}

std::string DataObject::gsLikeOperator(int32_t lSearch) const {
  return com::toString(
      mvntDbInfo.array().at({lSearch == 1 ? rowsetcore::dbinfo::LikeOperatorSearch1
                                          : rowsetcore::dbinfo::LikeOperatorOther}));
}

std::string DataObject::gsConvertForLike(const std::string& sData) {
  return guarded("gsConvertForLike", [&] {
    const com::Array& info = mvntDbInfo.array();
    return com::toString(info.at({rowsetcore::dbinfo::LikePrefix})) + sData +
           com::toString(info.at({rowsetcore::dbinfo::LikeSuffix}));
  });
}

com::Variant DataObject::gvntConvertDate(double dtDatum, bool bForUpdateFields) const {
  if (dtDatum == 0) return com::Variant::null();
  const com::Array& info = mvntDbInfo.array();
  std::string text = com::format(com::Variant::date(dtDatum),
                                 com::toString(info.at({rowsetcore::dbinfo::DateFormat})),
                                 com::FirstDayOfWeek::Sunday, com::FirstWeekOfYear::Jan1);
  if (bForUpdateFields) return com::Variant(text);
  std::string delimiter = com::toString(info.at({rowsetcore::dbinfo::DateDelimiter}));
  return com::Variant(delimiter + text + delimiter);
}

double DataObject::pdtMinDate() const {
  return com::toDate(mvntDbInfo.array().at({rowsetcore::dbinfo::MinDate}));
}

double DataObject::pdtMaxDate() const {
  return com::toDate(mvntDbInfo.array().at({rowsetcore::dbinfo::MaxDate}));
}

}  // namespace dataobjects
