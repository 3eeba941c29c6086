#pragma once
// Objects of the component model: reference counted (shared_ptr), with a typed C++ interface for
// early-bound callers and a member table for late-bound ones (dispatch by member name).
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "com/variant.h"

namespace com {

// Arguments of a late-bound call, by reference: a member may change them and the caller sees
// the change. A missing optional argument is Variant::missing(); trailing ones may be absent.
using Args = std::span<Variant>;

enum class Invoke { Method, PropertyGet, PropertyLet, PropertySet };

struct Member {
  enum class Kind { Method, Property };
  std::string name;
  Kind kind = Kind::Method;
  // Method call or property read. For a property with parameters, `args` are the parameters.
  std::function<Variant(Object&, Args)> get;
  // Property write (Let) of `value`; `args` are the parameters of a parametrised property.
  std::function<void(Object&, Args, const Variant& value)> let;
  // Property write of an object reference (Set).
  std::function<void(Object&, Args, const Variant& value)> set;
};

// The member table of an interface, in slot order.
class MemberTable {
 public:
  MemberTable(std::string interfaceName, std::vector<Member> members);
  const std::string& interfaceName() const { return name_; }
  const std::vector<Member>& members() const { return members_; }
  // Case-insensitive, as the platform looks names up; nullptr when absent.
  const Member* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::string name_;
  std::vector<Member> members_;
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  // The run-time type name of the object ("OIStSchlClass").
  virtual std::string typeName() const = 0;
  // The member table of the object's default interface.
  virtual const MemberTable& members() const = 0;

  // Late-bound call by member name; raises 438 when the member (or that way of calling it) is
  // absent.
  Variant invoke(std::string_view member, Invoke how, Args args, const Variant& value = {});
};

// Late-bound helpers.
Variant call(Object& o, std::string_view member, std::vector<Variant>& args);
Variant call(Object& o, std::string_view member);
Variant getProperty(Object& o, std::string_view member, std::vector<Variant> params = {});
void letProperty(Object& o, std::string_view member, const Variant& value,
                 std::vector<Variant> params = {});
void setProperty(Object& o, std::string_view member, const Variant& value);

// The typed interface `T` of an object (early binding); error 13 when the object has none.
template <class T>
std::shared_ptr<T> query(const ObjectPtr& o);

[[noreturn]] void raiseNoInterface(const ObjectPtr& o);

template <class T>
std::shared_ptr<T> query(const ObjectPtr& o) {
  auto t = std::dynamic_pointer_cast<T>(o);
  if (!t) raiseNoInterface(o);
  return t;
}

}  // namespace com
