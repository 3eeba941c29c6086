// The template's entries of a class's member table and the table builder.
#include "dataobjects/membertable.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "com/members.h"
#include "dataobjects/dataobject.h"

namespace dataobjects {

namespace {

using com::Args;
using com::ByRef;
using com::requiredArg;
using com::Variant;
using D = DataObject;

std::vector<std::string> namesOf(const std::vector<com::Member>& members, size_t from, size_t to) {
  std::vector<std::string> out;
  for (size_t i = from; i < to; ++i) out.push_back(members[i].name);
  return out;
}

// OIInterfaceClass lists its nine properties before its methods.
constexpr size_t kInterfacePropertyCount = 9;

std::vector<com::Member> templateOnlyMembers() {
  std::vector<com::Member> m;
  m.push_back(com::property<D>(
      "plID", [](D& d, Args) { return Variant(d.plID()); },
      [](D& d, Args, const Variant& v) { d.plID(com::toLong(v)); }));
  m.push_back(
      com::propertyGet<D>("pdtMinDate", [](D& d, Args) { return Variant::date(d.pdtMinDate()); }));
  m.push_back(
      com::propertyGet<D>("pdtMaxDate", [](D& d, Args) { return Variant::date(d.pdtMaxDate()); }));
  m.push_back(com::sub<D>("gInitRecord", [](D& d, Args) { d.gInitRecord(); }));
  m.push_back(com::method<D>("gsLikeOperator", [](D& d, Args a) {
    ByRef<int32_t> search(requiredArg(a, 0));
    return Variant(d.gsLikeOperator(search));
  }));
  m.push_back(com::method<D>("gsConvertForLike", [](D& d, Args a) {
    ByRef<std::string> data(requiredArg(a, 0));
    return Variant(d.gsConvertForLike(data));
  }));
  m.push_back(com::method<D>("gvntConvertDate", [](D& d, Args a) {
    ByRef<com::DateValue> date(requiredArg(a, 0));
    ByRef<bool> forUpdate(requiredArg(a, 1));
    return d.gvntConvertDate((*date).days, forUpdate);
  }));
  m.push_back(com::sub<D>("gSetFilterForGroupBy", [](D& d, Args a) {
    ByRef<std::string> filter(requiredArg(a, 0));
    ByRef<bool> add(requiredArg(a, 1));
    d.gSetFilterForGroupBy(filter, add);
  }));
  return m;
}

struct TemplateMembers {
  std::map<std::string, com::Member> byName;
  TemplateMembers() {
    for (auto& list : {rowsetcore::oiInterfaceMembers(),
                       rowsetcore::oiInterfaceMembers("OIInterfaceClass_"), templateOnlyMembers()})
      for (const auto& m : list) byName.emplace(m.name, m);
  }
};

const TemplateMembers& templateMembers() {
  static const TemplateMembers members;
  return members;
}

SlotGroup interfaceGroup(std::string_view prefix, bool properties) {
  auto members = rowsetcore::oiInterfaceMembers(prefix);
  return properties ? SlotGroup{namesOf(members, 0, kInterfacePropertyCount)}
                    : SlotGroup{namesOf(members, kInterfacePropertyCount, members.size())};
}

}  // namespace

SlotGroup twinProperties() { return interfaceGroup("OIInterfaceClass_", true); }
SlotGroup twinMethods() { return interfaceGroup("OIInterfaceClass_", false); }
SlotGroup interfaceProperties() { return interfaceGroup("", true); }
SlotGroup interfaceMethods() { return interfaceGroup("", false); }

com::MemberTable memberTable(std::string interfaceName, std::vector<Slot> slots) {
  const auto& known = templateMembers().byName;
  std::vector<com::Member> members;
  std::set<std::string> seen;
  auto add = [&](com::Member m) {
    if (!seen.insert(m.name).second)
      throw std::logic_error(interfaceName + ": member listed twice: " + m.name);
    members.push_back(std::move(m));
  };
  auto addKnown = [&](const std::string& name) {
    auto it = known.find(name);
    if (it == known.end())
      throw std::logic_error(interfaceName + ": the template has no member " + name);
    add(it->second);
  };
  for (auto& slot : slots) {
    if (auto* name = std::get_if<std::string>(&slot.v_))
      addKnown(*name);
    else if (auto* group = std::get_if<SlotGroup>(&slot.v_))
      for (const auto& n : group->names) addKnown(n);
    else
      add(std::get<com::Member>(std::move(slot.v_)));
  }
  return com::MemberTable(std::move(interfaceName), std::move(members));
}

std::vector<std::string> templateMemberNames() {
  std::vector<std::string> out;
  for (const auto& [name, m] : templateMembers().byName) out.push_back(name);
  return out;
}

SlotGroup cursorFlags() { return SlotGroup{{"pbBOF", "pbEOF", "pbMatch", "pbNoRecord"}}; }

SlotGroup templateSlots(std::initializer_list<std::string_view> listedElsewhere) {
  static const char* const kOrder[] = {"pdtMaxDate",
                                       "pdtMinDate",
                                       "plAbsolutePosition",
                                       "plCount",
                                       "plID",
                                       "pvGetKeys",
                                       "pvGetProperties",
                                       "pvProperty",
                                       "gClearProperties",
                                       "gCloseSet",
                                       "gDelete",
                                       "gEdit",
                                       "gFind",
                                       "gInitRecord",
                                       "gMove",
                                       "gMoveRelative",
                                       "gNew",
                                       "gOpenSet",
                                       "gRefreshSet",
                                       "gsConvertForLike",
                                       "gSetFilter",
                                       "gSetOrder",
                                       "gsLikeOperator",
                                       "gTransaction",
                                       "gvntConvertDate"};
  SlotGroup group;
  for (const char* name : kOrder)
    if (std::find(listedElsewhere.begin(), listedElsewhere.end(), name) == listedElsewhere.end())
      group.names.emplace_back(name);
  return group;
}

}  // namespace dataobjects
