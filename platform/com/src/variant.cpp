#include "com/variant.h"

#include "com/error.h"

namespace com {

Variant::Variant(Array a) { v_ = ArrayBox{std::make_unique<Array>(std::move(a))}; }

Variant::Variant(const Variant& o) : v_(std::monostate{}) { *this = o; }

Variant& Variant::operator=(const Variant& o) {
  if (this == &o) return *this;
  if (const auto* box = std::get_if<ArrayBox>(&o.v_)) {
    v_ = ArrayBox{std::make_unique<Array>(*box->a)};  // arrays copy by value
  } else {
    std::visit(
        [this](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (!std::is_same_v<T, ArrayBox>) v_ = x;
        },
        o.v_);
  }
  return *this;
}

bool Variant::isMissing() const {
  const auto* e = std::get_if<ErrorValue>(&v_);
  return e && e->code == kParamNotFound;
}

bool Variant::isNumeric() const {
  switch (type()) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Byte:
    case VarType::Boolean:
      return true;
    default:
      return false;
  }
}

// ---- Array -----------------------------------------------------------------------------------

static size_t elementCount(const std::vector<Bound>& b) {
  if (b.empty()) return 0;
  size_t n = 1;
  for (const Bound& d : b) {
    if (d.count < 0) raise(err::SubscriptOutOfRange);
    n *= static_cast<size_t>(d.count);
  }
  return n;
}

Array::Array(std::vector<Bound> b, VarType elementType) : elementType_(elementType) {
  redim(std::move(b));
}

Array Array::of(std::vector<Variant> items, VarType elementType) {
  Array a;
  a.elementType_ = elementType;
  a.bounds_ = {Bound{0, static_cast<int32_t>(items.size())}};
  a.data_ = std::move(items);
  return a;
}

int32_t Array::lbound(int dim) const {
  if (dim < 1 || dim > rank()) raise(err::SubscriptOutOfRange);
  return bounds_[dim - 1].lower;
}

int32_t Array::ubound(int dim) const {
  if (dim < 1 || dim > rank()) raise(err::SubscriptOutOfRange);
  return bounds_[dim - 1].upper();
}

size_t Array::offset(const int32_t* index, size_t n) const {
  if (n != bounds_.size()) raise(err::SubscriptOutOfRange);
  size_t off = 0, stride = 1;
  for (size_t d = 0; d < n; ++d) {
    int32_t i = index[d] - bounds_[d].lower;
    if (i < 0 || i >= bounds_[d].count) raise(err::SubscriptOutOfRange);
    off += static_cast<size_t>(i) * stride;
    stride *= static_cast<size_t>(bounds_[d].count);
  }
  return off;
}

Variant& Array::at(const std::vector<int32_t>& index) {
  return data_[offset(index.data(), index.size())];
}
const Variant& Array::at(const std::vector<int32_t>& index) const {
  return data_[offset(index.data(), index.size())];
}

void Array::redim(std::vector<Bound> b) {
  size_t n = elementCount(b);
  bounds_ = std::move(b);
  data_.assign(n, Variant());
}

void Array::redimPreserve(std::vector<Bound> b) {
  if (!dimensioned()) return redim(std::move(b));
  if (b.size() != bounds_.size()) raise(err::SubscriptOutOfRange);
  for (size_t d = 0; d + 1 < b.size(); ++d) {
    if (b[d].lower != bounds_[d].lower || b[d].count != bounds_[d].count)
      raise(err::SubscriptOutOfRange);
  }
  if (b.back().lower != bounds_.back().lower) raise(err::SubscriptOutOfRange);
  // With the first index varying fastest, the last dimension is the outermost: a resize keeps
  // every element at its index.
  size_t n = elementCount(b);
  bounds_ = std::move(b);
  data_.resize(n);
}

void Array::erase() {
  bounds_.clear();
  data_.clear();
}

}  // namespace com

namespace com {
void raiseTypeMismatch() { raise(err::TypeMismatch); }
}  // namespace com
