#pragma once
// The slots of the foreign-key and mapping classes' interfaces: their own members first, then
// the cursor flags, the group filter and the template's members in the newer generation's order.
#include <vector>

#include "dataobjects/membertable.h"

namespace taxkeydata {

inline std::vector<dataobjects::Slot> withTemplateMembers(std::vector<dataobjects::Slot> own) {
  for (dataobjects::Slot s :
       {dataobjects::Slot(dataobjects::cursorFlags()), dataobjects::Slot("gSetFilterForGroupBy"),
        dataobjects::Slot(dataobjects::twinProperties()),
        dataobjects::Slot(dataobjects::templateSlots()),
        dataobjects::Slot(dataobjects::twinMethods())})
    own.push_back(std::move(s));
  return own;
}

}  // namespace taxkeydata
