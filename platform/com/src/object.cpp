#include "com/object.h"

#include "com/convert.h"
#include "com/error.h"
#include "com/members.h"

namespace com {

MemberTable::MemberTable(std::string interfaceName, std::vector<Member> members)
    : name_(std::move(interfaceName)), members_(std::move(members)) {}

const Member* MemberTable::find(std::string_view name) const {
  for (const Member& m : members_)
    if (equalsNoCase(m.name, name)) return &m;
  return nullptr;
}

std::vector<std::string> MemberTable::names() const {
  std::vector<std::string> out;
  out.reserve(members_.size());
  for (const Member& m : members_) out.push_back(m.name);
  return out;
}

Variant Object::invoke(std::string_view name, Invoke how, Args args, const Variant& value) {
  const Member* m = members().find(name);
  if (m) {
    switch (how) {
      case Invoke::Method:
      case Invoke::PropertyGet:
        if (m->get) return m->get(*this, args);
        break;
      case Invoke::PropertyLet:
        if (m->let) {
          m->let(*this, args, value);
          return {};
        }
        // An object assigned without Set is still accepted where only Set exists.
        if (m->set && value.isObject()) {
          m->set(*this, args, value);
          return {};
        }
        break;
      case Invoke::PropertySet:
        if (m->set) {
          m->set(*this, args, value);
          return {};
        }
        break;
    }
  }
  raise(err::NotSupported, typeName());
}

Variant call(Object& o, std::string_view member, std::vector<Variant>& args) {
  return o.invoke(member, Invoke::Method, args);
}

Variant call(Object& o, std::string_view member) {
  std::vector<Variant> none;
  return o.invoke(member, Invoke::Method, none);
}

Variant getProperty(Object& o, std::string_view member, std::vector<Variant> params) {
  return o.invoke(member, Invoke::PropertyGet, params);
}

void letProperty(Object& o, std::string_view member, const Variant& value,
                 std::vector<Variant> params) {
  o.invoke(member, Invoke::PropertyLet, params, value);
}

void setProperty(Object& o, std::string_view member, const Variant& value) {
  std::vector<Variant> none;
  o.invoke(member, Invoke::PropertySet, none, value);
}

void raiseNoInterface(const ObjectPtr& o) {
  if (!o) raise(err::ObjectVariableNotSet);
  raise(err::TypeMismatch, o->typeName());
}

Variant& requiredArg(Args args, size_t i) {
  if (i >= args.size() || args[i].isMissing()) raise(err::ArgumentNotOptional);
  return args[i];
}

}  // namespace com
