#pragma once
// Variant: the value type of the component model, with every value kind of the source platform
// and arrays of any rank with their own lower bounds. Copies have value semantics.
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace com {

class Object;
using ObjectPtr = std::shared_ptr<Object>;
class Array;

// Kind numbers as the platform numbers them (VarType).
enum class VarType : uint16_t {
  Empty = 0,
  Null = 1,
  Integer = 2,  // 16 bit
  Long = 3,     // 32 bit
  Single = 4,
  Double = 5,
  Currency = 6,  // 64-bit integer scaled by 10 000
  Date = 7,      // days since 30 December 1899
  String = 8,
  Object = 9,
  Error = 10,    // an error code; a missing optional argument is Error 0x80020004
  Boolean = 11,  // -1 and 0
  Variant = 12,  // element kind of a Variant array
  Byte = 17,
};

struct Currency {
  int64_t scaled = 0;  // value * 10000
  static constexpr int64_t kScale = 10000;
  static Currency fromScaled(int64_t v) { return Currency{v}; }
  double toDouble() const { return static_cast<double>(scaled) / kScale; }
  friend bool operator==(Currency a, Currency b) { return a.scaled == b.scaled; }
};

struct DateValue {
  double days = 0;  // 0 is the zero date (30.12.1899), used for "no date"
  friend bool operator==(DateValue a, DateValue b) { return a.days == b.days; }
};

inline constexpr int32_t kParamNotFound = static_cast<int32_t>(0x80020004);

class Variant {
 public:
  Variant() = default;  // Empty
  Variant(int16_t v) : v_(v) {}
  Variant(int32_t v) : v_(v) {}
  Variant(float v) : v_(v) {}
  Variant(double v) : v_(v) {}
  Variant(Currency v) : v_(v) {}
  Variant(DateValue v) : v_(v) {}
  Variant(bool v) : v_(BoolValue{v}) {}
  Variant(uint8_t v) : v_(v) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(std::string_view v) : v_(std::string(v)) {}
  Variant(const char* v) : v_(std::string(v)) {}
  Variant(ObjectPtr v) : v_(std::move(v)) {}
  Variant(Array a);
  // Other integer widths are deliberately not implicit: say which kind is meant.
  Variant(int64_t) = delete;
  Variant(long long) = delete;

  Variant(const Variant& o);
  Variant(Variant&&) noexcept = default;
  Variant& operator=(const Variant& o);
  Variant& operator=(Variant&&) noexcept = default;
  ~Variant();

  static Variant null() {
    Variant v;
    v.v_ = NullValue{};
    return v;
  }
  static Variant date(double days) { return Variant(DateValue{days}); }
  static Variant currency(int64_t scaled) { return Variant(Currency{scaled}); }
  static Variant error(int32_t code) {
    Variant v;
    v.v_ = ErrorValue{code};
    return v;
  }
  static Variant missing() { return error(kParamNotFound); }

  VarType type() const;
  bool isEmpty() const { return v_.index() == 0; }
  bool isNull() const { return std::holds_alternative<NullValue>(v_); }
  bool isMissing() const;  // a missing optional argument
  bool isObject() const { return std::holds_alternative<ObjectPtr>(v_); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  bool isArray() const { return std::holds_alternative<ArrayBox>(v_); }
  bool isNumeric() const;  // Integer, Long, Single, Double, Currency, Byte, Boolean

  // Direct access to the stored value; the kind must match (checked, error 13 otherwise).
  int16_t integerValue() const { return get<int16_t>(); }
  int32_t longValue() const { return get<int32_t>(); }
  float singleValue() const { return get<float>(); }
  double doubleValue() const { return get<double>(); }
  Currency currencyValue() const { return get<Currency>(); }
  double dateValue() const { return get<DateValue>().days; }
  bool boolValue() const { return get<BoolValue>().v; }
  uint8_t byteValue() const { return get<uint8_t>(); }
  int32_t errorValue() const { return get<ErrorValue>().code; }
  const std::string& stringValue() const { return get<std::string>(); }
  std::string& stringValue() { return getMutable<std::string>(); }
  const ObjectPtr& objectValue() const { return get<ObjectPtr>(); }
  const Array& array() const;
  Array& array();

 private:
  struct NullValue {};
  struct BoolValue {
    bool v;
  };
  struct ErrorValue {
    int32_t code;
  };
  struct ArrayBox {
    std::unique_ptr<Array> a;
  };
  using Storage =
      std::variant<std::monostate, NullValue, int16_t, int32_t, float, double, Currency, DateValue,
                   std::string, ObjectPtr, ErrorValue, BoolValue, uint8_t, ArrayBox>;
  template <class T>
  const T& get() const;
  template <class T>
  T& getMutable();
  Storage v_;
};

[[noreturn]] void raiseTypeMismatch();

template <class T>
const T& Variant::get() const {
  const T* p = std::get_if<T>(&v_);
  if (!p) raiseTypeMismatch();
  return *p;
}

template <class T>
T& Variant::getMutable() {
  T* p = std::get_if<T>(&v_);
  if (!p) raiseTypeMismatch();
  return *p;
}

struct Bound {
  int32_t lower = 0;
  int32_t count = 0;  // number of elements; upper = lower + count - 1
  int32_t upper() const { return lower + count - 1; }
};

// A rectangular array of Variants. The first index varies fastest, as on the platform; an
// array without dimensions is "undimensioned" (a dynamic array before its first ReDim).
class Array {
 public:
  Array() = default;
  explicit Array(std::vector<Bound> bounds, VarType elementType = VarType::Variant);
  // One-dimensional array with lower bound 0 holding `items`.
  static Array of(std::vector<Variant> items, VarType elementType = VarType::Variant);

  int rank() const { return static_cast<int>(bounds_.size()); }
  bool dimensioned() const { return !bounds_.empty(); }
  VarType elementType() const { return elementType_; }
  const std::vector<Bound>& bounds() const { return bounds_; }
  // Bounds of dimension `dim` (1-based, as LBound/UBound count them); error 9 when absent.
  int32_t lbound(int dim = 1) const;
  int32_t ubound(int dim = 1) const;
  size_t size() const { return data_.size(); }

  // Element access with bounds checks (error 9).
  Variant& at(std::initializer_list<int32_t> index);
  const Variant& at(std::initializer_list<int32_t> index) const;
  Variant& at(const std::vector<int32_t>& index);
  const Variant& at(const std::vector<int32_t>& index) const;
  // Fast (column, row) access of a two-dimensional array; unchecked apart from a debug assert.
  Variant& cell(int32_t c, int32_t r) { return data_[offset2(c, r)]; }
  const Variant& cell(int32_t c, int32_t r) const { return data_[offset2(c, r)]; }
  // Elements in storage order.
  std::vector<Variant>& elements() { return data_; }
  const std::vector<Variant>& elements() const { return data_; }

  // ReDim: new bounds, all elements Empty.
  void redim(std::vector<Bound> bounds);
  // ReDim Preserve: only the last dimension may change (error 9 otherwise); contents kept.
  void redimPreserve(std::vector<Bound> bounds);
  void erase();  // back to undimensioned

 private:
  size_t offset(const int32_t* index, size_t n) const;
  size_t offset2(int32_t c, int32_t r) const {
    assert(bounds_.size() == 2 && c >= bounds_[0].lower && c <= bounds_[0].upper() &&
           r >= bounds_[1].lower && r <= bounds_[1].upper());
    return static_cast<size_t>(c - bounds_[0].lower) +
           static_cast<size_t>(r - bounds_[1].lower) * static_cast<size_t>(bounds_[0].count);
  }
  std::vector<Bound> bounds_;
  std::vector<Variant> data_;
  VarType elementType_ = VarType::Variant;
};

// Bounds helper: dimension from `lower` to `upper` inclusive.
inline Bound bounds(int32_t lower, int32_t upper) { return Bound{lower, upper - lower + 1}; }

// Defined here, where Array is complete, so that the steps taken for every value of a row walk
// (destroying a value, asking its kind, reaching a (column, row) element) cost no call.

inline Variant::~Variant() = default;

inline VarType Variant::type() const {
  static constexpr VarType kinds[] = {
      VarType::Empty,  VarType::Null,     VarType::Integer, VarType::Long,   VarType::Single,
      VarType::Double, VarType::Currency, VarType::Date,    VarType::String, VarType::Object,
      VarType::Error,  VarType::Boolean,  VarType::Byte,    VarType::Variant};
  return kinds[v_.index()];
}

inline const Array& Variant::array() const { return *get<ArrayBox>().a; }
inline Array& Variant::array() { return *getMutable<ArrayBox>().a; }

inline const Variant& Array::at(std::initializer_list<int32_t> index) const {
  if (index.size() == 2 && bounds_.size() == 2) {
    const int64_t c = int64_t{index.begin()[0]} - bounds_[0].lower;
    const int64_t r = int64_t{index.begin()[1]} - bounds_[1].lower;
    if (c >= 0 && c < bounds_[0].count && r >= 0 && r < bounds_[1].count)
      return data_[static_cast<size_t>(c) +
                   static_cast<size_t>(r) * static_cast<size_t>(bounds_[0].count)];
  }
  return data_[offset(index.begin(), index.size())];  // raises error 9 outside the bounds
}
inline Variant& Array::at(std::initializer_list<int32_t> index) {
  return const_cast<Variant&>(static_cast<const Array&>(*this).at(index));
}

}  // namespace com
