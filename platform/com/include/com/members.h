#pragma once
// Helpers for writing member tables: typed access to late-bound arguments (by reference, with
// write-back) and builders for methods and properties.
#include <optional>

#include "com/convert.h"
#include "com/error.h"
#include "com/object.h"

namespace com {

// Argument `i`, or the missing-argument marker when the caller passed fewer.
inline const Variant& argOrMissing(Args args, size_t i) {
  static const Variant missing = Variant::missing();
  return i < args.size() ? args[i] : missing;
}

// Argument `i` when the caller gave it (present and not missing); nullptr otherwise.
inline Variant* optionalArg(Args args, size_t i) {
  return i < args.size() && !args[i].isMissing() ? &args[i] : nullptr;
}

// Argument `i` that must be present (error 449 "Argument not optional").
Variant& requiredArg(Args args, size_t i);

// Converts a Variant to a typed C++ value, with the platform's conversion rules.
template <class T>
T fromVariant(const Variant& v);
template <>
inline Variant fromVariant<Variant>(const Variant& v) {
  return v;
}
template <>
inline std::string fromVariant<std::string>(const Variant& v) {
  return toString(v);
}
template <>
inline int32_t fromVariant<int32_t>(const Variant& v) {
  return toLong(v);
}
template <>
inline int16_t fromVariant<int16_t>(const Variant& v) {
  return toInteger(v);
}
template <>
inline uint8_t fromVariant<uint8_t>(const Variant& v) {
  return toByte(v);
}
template <>
inline bool fromVariant<bool>(const Variant& v) {
  return toBoolean(v);
}
template <>
inline double fromVariant<double>(const Variant& v) {
  return toDouble(v);
}
template <>
inline float fromVariant<float>(const Variant& v) {
  return toSingle(v);
}
template <>
inline Currency fromVariant<Currency>(const Variant& v) {
  return toCurrency(v);
}
template <>
inline DateValue fromVariant<DateValue>(const Variant& v) {
  return DateValue{toDate(v)};
}
template <>
inline ObjectPtr fromVariant<ObjectPtr>(const Variant& v) {
  if (v.isEmpty()) return nullptr;
  if (!v.isObject()) raise(err::TypeMismatch);
  return v.objectValue();
}

// A typed by-reference argument: converted when the call starts and written back to the
// caller's Variant when the call ends, if the member changed it.
template <class T>
class ByRef {
 public:
  explicit ByRef(Variant& arg) : arg_(arg), value_(fromVariant<T>(arg)), original_(value_) {}
  ~ByRef() {
    if (!(value_ == original_)) arg_ = Variant(value_);
  }
  ByRef(const ByRef&) = delete;
  ByRef& operator=(const ByRef&) = delete;
  T& operator*() { return value_; }
  operator T&() { return value_; }

 private:
  Variant& arg_;
  T value_;
  T original_;
};

// The by-reference Variant argument itself (no conversion needed).
template <>
class ByRef<Variant> {
 public:
  explicit ByRef(Variant& arg) : arg_(arg) {}
  Variant& operator*() { return arg_; }
  operator Variant&() { return arg_; }

 private:
  Variant& arg_;
};

// Builders. `C` is the implementing class; the lambdas receive it typed.
template <class C>
Member method(std::string name, std::function<Variant(C&, Args)> fn) {
  Member m;
  m.name = std::move(name);
  m.kind = Member::Kind::Method;
  m.get = [fn = std::move(fn)](Object& o, Args a) { return fn(static_cast<C&>(o), a); };
  return m;
}

// A method without result.
template <class C>
Member sub(std::string name, std::function<void(C&, Args)> fn) {
  return method<C>(std::move(name), [fn = std::move(fn)](C& c, Args a) {
    fn(c, a);
    return Variant();
  });
}

// A read-only property.
template <class C>
Member propertyGet(std::string name, std::function<Variant(C&, Args)> get) {
  Member m;
  m.name = std::move(name);
  m.kind = Member::Kind::Property;
  m.get = [get = std::move(get)](Object& o, Args a) { return get(static_cast<C&>(o), a); };
  return m;
}

// A write-only property (Let only).
template <class C>
Member propertyLet(std::string name, std::function<void(C&, Args, const Variant&)> let) {
  Member m;
  m.name = std::move(name);
  m.kind = Member::Kind::Property;
  m.let = [let = std::move(let)](Object& o, Args a, const Variant& v) {
    let(static_cast<C&>(o), a, v);
  };
  return m;
}

// A read-write property (Let).
template <class C>
Member property(std::string name, std::function<Variant(C&, Args)> get,
                std::function<void(C&, Args, const Variant&)> let) {
  Member m = propertyGet<C>(std::move(name), std::move(get));
  m.let = [let = std::move(let)](Object& o, Args a, const Variant& v) {
    let(static_cast<C&>(o), a, v);
  };
  return m;
}

// A property holding a plain field of type T, read and written with conversion.
template <class C, class T>
Member field(std::string name, T C::*member) {
  return property<C>(
      std::move(name), [member](C& c, Args) { return Variant(c.*member); },
      [member](C& c, Args, const Variant& v) { c.*member = fromVariant<T>(v); });
}

// An object-valued property that is read and Set.
template <class C>
Member objectProperty(std::string name, std::function<Variant(C&, Args)> get,
                      std::function<void(C&, Args, const Variant&)> set) {
  Member m = propertyGet<C>(std::move(name), std::move(get));
  m.set = [set = std::move(set)](Object& o, Args a, const Variant& v) {
    set(static_cast<C&>(o), a, v);
  };
  return m;
}

}  // namespace com
