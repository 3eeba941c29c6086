#pragma once
// The slots of the template's own members as the interfaces of OILandDetails, OILandDBAClass and
// OIBundeslandClass list them between the twin properties and the twin methods.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dataobjects/membertable.h"

namespace countrydata {

// `listedElsewhere`: members the interface lists at other slots.
inline dataobjects::SlotGroup templateSlots(std::initializer_list<std::string_view> listedElsewhere = {}) {
  static const char* const kOrder[] = {
      "pdtMaxDate", "pdtMinDate", "plAbsolutePosition", "plCount", "plID", "pvGetKeys",
      "pvGetProperties", "pvProperty", "gClearProperties", "gCloseSet", "gDelete", "gEdit", "gFind",
      "gInitRecord", "gMove", "gMoveRelative", "gNew", "gOpenSet", "gRefreshSet", "gsConvertForLike",
      "gSetFilter", "gSetOrder", "gsLikeOperator", "gTransaction", "gvntConvertDate"};
  dataobjects::SlotGroup group;
  for (const char* name : kOrder)
    if (std::find(listedElsewhere.begin(), listedElsewhere.end(), name) == listedElsewhere.end())
      group.names.emplace_back(name);
  return group;
}

}  // namespace countrydata
