#pragma once
// Member tables of data classes. A class lists its slots in its interface's order; a slot is
// either the name of a member the template serves ("gOpenSet", "OIInterfaceClass_gMove",
// "plID", ...), a group of such names, or a member of the class itself:
//
//   const com::MemberTable& OIExampleClass::members() const {
//     static const com::MemberTable table = dataobjects::memberTable("_OIExampleClass", {
//         com::field<OIExampleClass>("psName", &OIExampleClass::psName),
//         "pbBOF", "pbEOF", "pbMatch", "pbNoRecord",
//         dataobjects::twinProperties(),
//         "plAbsolutePosition", "plCount", "plID", ...,
//         dataobjects::twinMethods(),
//     });
//     return table;
//   }
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "com/object.h"

namespace dataobjects {

// Names of template members given as one slot.
struct SlotGroup {
  std::vector<std::string> names;
};

// The OIInterfaceClass_ twins, properties and methods, in the order of OIInterfaceClass.
SlotGroup twinProperties();
SlotGroup twinMethods();
// The members of OIInterfaceClass itself, properties and methods, in that order.
SlotGroup interfaceProperties();
SlotGroup interfaceMethods();
// The four cursor flags pbBOF, pbEOF, pbMatch and pbNoRecord, in that order, as the interfaces
// list them before the twin properties.
SlotGroup cursorFlags();
// The template's own members in the order the interfaces of the newer country classes list them
// between the twin properties and the twin methods (alphabetical, as their type library sorted
// them), without `listedElsewhere`, the members such an interface lists at other slots.
SlotGroup templateSlots(std::initializer_list<std::string_view> listedElsewhere = {});

class Slot {
 public:
  Slot(const char* templateMember) : v_(std::string(templateMember)) {}
  Slot(std::string templateMember) : v_(std::move(templateMember)) {}
  Slot(SlotGroup group) : v_(std::move(group)) {}
  Slot(com::Member own) : v_(std::move(own)) {}

 private:
  friend com::MemberTable memberTable(std::string, std::vector<Slot>);
  std::variant<std::string, SlotGroup, com::Member> v_;
};

// The table of a class's default interface. Raises std::logic_error for a name the template
// does not serve and for a name listed twice (a mistake in the class, found at first use).
com::MemberTable memberTable(std::string interfaceName, std::vector<Slot> slots);

// The names of every member the template serves, for listing.
std::vector<std::string> templateMemberNames();

}  // namespace dataobjects
