#include "call_log.h"

#include "com/convert.h"
#include "com/object.h"

namespace dbpatch::testing {

std::string describe(const com::Variant& value) {
  if (value.isEmpty()) return "Empty";
  if (value.isNull()) return "Null";
  if (value.isString()) return "\"" + value.stringValue() + "\"";
  if (value.isObject()) return value.objectValue() ? value.objectValue()->typeName() : "Nothing";
  if (value.isArray()) {
    std::string out = "{";
    const auto& items = value.array().elements();
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + describe(items[i]);
    return out + "}";
  }
  return com::toString(value);
}

std::string describe(const Call& call) {
  std::string out = call.object + (call.event ? "!" : ".") + call.member + "(";
  for (size_t i = 0; i < call.args.size(); ++i) out += (i ? ", " : "") + describe(call.args[i]);
  return out + ")";
}

std::vector<Call> CallLog::of(std::string_view object) const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.object.starts_with(object)) out.push_back(c);
  return out;
}

std::vector<Call> CallLog::named(std::string_view member) const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.member == member) out.push_back(c);
  return out;
}

std::vector<std::string> CallLog::lines() const {
  std::vector<std::string> out;
  for (const Call& c : calls_) out.push_back(describe(c));
  return out;
}

}  // namespace dbpatch::testing
