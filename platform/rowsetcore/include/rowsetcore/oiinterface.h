#pragma once
// OIInterfaceClass: the interface every master-data class implements, and the system enumeration
// that names the foreign accounting systems.
//
// OIInterfaceClass is an interface mix-in, not an Object of its own: a data class derives from
// com::Object once and from this interface (virtually, so that a published class interface that
// extends it and the shared implementation meet in one sub-object). Callers reach it with
// com::query<rowsetcore::OIInterfaceClass>(object).
#include <string>
#include <string_view>

#include "com/members.h"
#include "com/object.h"

namespace rowsetcore {

// Foreign accounting systems, as they are stored with each foreign tax key (a whole number).
// Display names come from the system list (systemlist.h).
enum System : int32_t {
  eSystem_None = 0,
  eSystem_Foreign1 = 1,
  eSystem_Foreign2 = 2,
  eSystem_Foreign3 = 3,
  eSystem_Foreign4 = 4,
  eSystem_Foreign5 = 5,
  eSystem_Foreign6 = 6,
  eSystem_Foreign7 = 7,
  eSystem_Foreign8 = 8,
};

// All arguments by reference, as the platform passes them. A missing optional argument is a
// null pointer.
class OIInterfaceClass {
 public:
  virtual ~OIInterfaceClass() = default;

  virtual bool pbBOF() = 0;
  virtual void pbBOF(bool value) = 0;
  virtual bool pbEOF() = 0;
  virtual void pbEOF(bool value) = 0;
  virtual bool pbMatch() = 0;
  virtual void pbMatch(bool value) = 0;
  virtual bool pbNoRecord() = 0;
  virtual void pbNoRecord(bool value) = 0;
  virtual int32_t plAbsolutePosition() = 0;
  virtual int32_t plCount() = 0;
  virtual com::Variant pvGetKeys() = 0;
  virtual com::Variant pvGetProperties() = 0;
  virtual com::Variant pvProperty(std::string& sProperty) = 0;
  virtual void pvProperty(std::string& sProperty, const com::Variant& value) = 0;

  virtual void gClearProperties() = 0;
  virtual void gCloseSet() = 0;
  virtual void gDelete(com::Variant* vntID = nullptr) = 0;
  virtual void gEdit() = 0;
  virtual void gFind(int32_t& lAction, std::string& sCondition, bool& bRead) = 0;
  virtual void gMove(int32_t& lAction, bool& bRead) = 0;
  virtual void gMoveRelative(int32_t& lPosition, bool& bRead) = 0;
  virtual void gNew() = 0;
  virtual void gOpenSet(bool& bRead, com::Variant* vntNullFlag = nullptr) = 0;
  virtual void gRefreshSet(bool& bRead) = 0;
  virtual void gSetFilter(std::string& sFilter, bool& bFilterAdd) = 0;
  virtual void gSetOrder(std::string& sSortOrder) = 0;
  virtual void gTransaction(int32_t& lAction) = 0;

  // The members of the interface in slot order: the properties first, then the methods.
  static const com::MemberTable& interfaceMembers();
};

// The entries of OIInterfaceClass for a member table, dispatching to the object's
// OIInterfaceClass; `prefix` is put before every name ("OIInterfaceClass_" for the twins).
std::vector<com::Member> oiInterfaceMembers(std::string_view prefix = {});

namespace detail {
inline OIInterfaceClass& oi(com::Object& o) {
  auto* p = dynamic_cast<OIInterfaceClass*>(&o);
  if (!p) com::raise(com::err::NotSupported, o.typeName());
  return *p;
}
inline com::Variant* optionalArg(com::Args a, size_t i) {
  return i < a.size() && !a[i].isMissing() ? &a[i] : nullptr;
}
inline com::Member flag(std::string name, bool (OIInterfaceClass::*get)(),
                        void (OIInterfaceClass::*let)(bool)) {
  com::Member m;
  m.name = std::move(name);
  m.kind = com::Member::Kind::Property;
  m.get = [get](com::Object& o, com::Args) { return com::Variant((oi(o).*get)()); };
  m.let = [let](com::Object& o, com::Args, const com::Variant& v) {
    (oi(o).*let)(com::toBoolean(v));
  };
  return m;
}
inline com::Member reader(std::string name,
                          std::function<com::Variant(OIInterfaceClass&, com::Args)> get) {
  com::Member m;
  m.name = std::move(name);
  m.kind = com::Member::Kind::Property;
  m.get = [get = std::move(get)](com::Object& o, com::Args a) { return get(oi(o), a); };
  return m;
}
inline com::Member sub(std::string name, std::function<void(OIInterfaceClass&, com::Args)> fn) {
  com::Member m;
  m.name = std::move(name);
  m.kind = com::Member::Kind::Method;
  m.get = [fn = std::move(fn)](com::Object& o, com::Args a) {
    fn(oi(o), a);
    return com::Variant();
  };
  return m;
}
}  // namespace detail

inline std::vector<com::Member> oiInterfaceMembers(std::string_view prefix) {
  using com::Args;
  using com::ByRef;
  using com::requiredArg;
  using com::Variant;
  using I = OIInterfaceClass;
  const std::string p(prefix);
  std::vector<com::Member> m;
  m.push_back(detail::flag(p + "pbBOF", &I::pbBOF, &I::pbBOF));
  m.push_back(detail::flag(p + "pbEOF", &I::pbEOF, &I::pbEOF));
  m.push_back(detail::flag(p + "pbMatch", &I::pbMatch, &I::pbMatch));
  m.push_back(detail::flag(p + "pbNoRecord", &I::pbNoRecord, &I::pbNoRecord));
  m.push_back(detail::reader(p + "plAbsolutePosition",
                             [](I& i, Args) { return Variant(i.plAbsolutePosition()); }));
  m.push_back(detail::reader(p + "plCount", [](I& i, Args) { return Variant(i.plCount()); }));
  m.push_back(detail::reader(p + "pvGetKeys", [](I& i, Args) { return i.pvGetKeys(); }));
  m.push_back(
      detail::reader(p + "pvGetProperties", [](I& i, Args) { return i.pvGetProperties(); }));
  com::Member prop = detail::reader(p + "pvProperty", [](I& i, Args a) {
    ByRef<std::string> name(requiredArg(a, 0));
    return i.pvProperty(name);
  });
  prop.let = [](com::Object& o, Args a, const Variant& v) {
    ByRef<std::string> name(requiredArg(a, 0));
    detail::oi(o).pvProperty(name, v);
  };
  m.push_back(std::move(prop));

  m.push_back(detail::sub(p + "gClearProperties", [](I& i, Args) { i.gClearProperties(); }));
  m.push_back(detail::sub(p + "gCloseSet", [](I& i, Args) { i.gCloseSet(); }));
  m.push_back(
      detail::sub(p + "gDelete", [](I& i, Args a) { i.gDelete(detail::optionalArg(a, 0)); }));
  m.push_back(detail::sub(p + "gEdit", [](I& i, Args) { i.gEdit(); }));
  m.push_back(detail::sub(p + "gFind", [](I& i, Args a) {
    ByRef<int32_t> action(requiredArg(a, 0));
    ByRef<std::string> condition(requiredArg(a, 1));
    ByRef<bool> read(requiredArg(a, 2));
    i.gFind(action, condition, read);
  }));
  m.push_back(detail::sub(p + "gMove", [](I& i, Args a) {
    ByRef<int32_t> action(requiredArg(a, 0));
    ByRef<bool> read(requiredArg(a, 1));
    i.gMove(action, read);
  }));
  m.push_back(detail::sub(p + "gMoveRelative", [](I& i, Args a) {
    ByRef<int32_t> position(requiredArg(a, 0));
    ByRef<bool> read(requiredArg(a, 1));
    i.gMoveRelative(position, read);
  }));
  m.push_back(detail::sub(p + "gNew", [](I& i, Args) { i.gNew(); }));
  m.push_back(detail::sub(p + "gOpenSet", [](I& i, Args a) {
    ByRef<bool> read(requiredArg(a, 0));
    i.gOpenSet(read, detail::optionalArg(a, 1));
  }));
  m.push_back(detail::sub(p + "gRefreshSet", [](I& i, Args a) {
    ByRef<bool> read(requiredArg(a, 0));
    i.gRefreshSet(read);
  }));
  m.push_back(detail::sub(p + "gSetFilter", [](I& i, Args a) {
    ByRef<std::string> filter(requiredArg(a, 0));
    ByRef<bool> add(requiredArg(a, 1));
    i.gSetFilter(filter, add);
  }));
  m.push_back(detail::sub(p + "gSetOrder", [](I& i, Args a) {
    ByRef<std::string> order(requiredArg(a, 0));
    i.gSetOrder(order);
  }));
  m.push_back(detail::sub(p + "gTransaction", [](I& i, Args a) {
    ByRef<int32_t> action(requiredArg(a, 0));
    i.gTransaction(action);
  }));
  return m;
}

inline const com::MemberTable& OIInterfaceClass::interfaceMembers() {
  static const com::MemberTable table("OIInterfaceClass", oiInterfaceMembers());
  return table;
}

}  // namespace rowsetcore
