#pragma once
// Scripted doubles of the trace object, the system list, CRecordset and the global object.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "basicsvc/global.h"
#include "rowsetcore/systemlist.h"
#include "rowsetcore/trace.h"
#include "service_doubles/calllog.h"
#include "sqlbridge/crecordset.h"

namespace service_doubles {

class ScriptedTrace : public rowsetcore::Trace {
 public:
  static constexpr const char* kClsid = "{5C0A17ED-0002-4000-8000-0000D0B1E700}";
  struct Line {
    int32_t level;
    std::string source;
    std::string text;
  };

  int32_t flags = 0;  // what plTraceFlags answers
  std::vector<Line> lines;
  CallLog log;

  void gTrace(int32_t& lLevel, std::string& sSource, std::string& sText) override;
  int32_t plTraceFlags() override;
};

class ScriptedSystemList : public rowsetcore::SystemList {
 public:
  static constexpr const char* kClsid = "{5C0A17ED-0003-4000-8000-0000D0B1E700}";

  com::Variant systems;  // what pvSystems answers
  CallLog log;

  // An array of (value, name) pairs, as pvSystems gives them.
  static com::Variant pairs(const std::vector<std::pair<int32_t, std::string>>& entries);
  com::Variant pvSystems() override;
};

// Serves rows of named fields; glExecute takes the rows the resolver gives for the statement.
class ScriptedCRecordset : public sqlbridge::CRecordset {
 public:
  static constexpr const char* kClsid = "{5C0A17ED-0004-4000-8000-0000D0B1E700}";
  using Row = std::map<std::string, com::Variant>;

  std::function<std::vector<Row>(const std::string& sql)> resolver;
  std::vector<Row> rows;  // used when there is no resolver
  CallLog log;

  void gBegin(bool& bState) override;
  void gClose() override;
  int32_t glExecute(std::string& sSQL, int32_t& lOption, std::string& sInfo) override;
  void gEnd(bool& bState) override;
  void gMoveRecord(int32_t& lAction, bool& bState) override;
  com::Currency gcGetField(std::string& sField, com::Currency& cDefault) override;
  int32_t glGetField(std::string& sField, int32_t& lDefault) override;
  std::string gsGetField(std::string& sField, std::string& sDefault) override;

 private:
  // The field of the current row, by name without regard to case; nullptr when there is no row,
  // no such field or it is Null.
  const com::Variant* field(const std::string& name) const;
  std::vector<Row> current_;
  size_t row_ = 0;
};

class ScriptedGlobal : public basicsvc::Global {
 public:
  static constexpr const char* kClsid = "{5C0A17ED-0005-4000-8000-0000D0B1E700}";

  std::string commandContext = "Kontext";  // what gsGetCommandContext answers
  int32_t installationType = 0;
  CallLog log;

  std::string gsGetCommandContext(std::string& sLibrary, std::string& sStatement) override;
  int32_t plInstallationType() override;
};

}  // namespace service_doubles
