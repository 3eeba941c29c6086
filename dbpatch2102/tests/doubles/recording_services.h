#pragma once
// Recording doubles of the host's status interface, its shared update services, the global
// service object and the property collection. Each records every call; answers come from values
// a test prepares.
#include <map>

#include "basicsvc/global.h"
#include "propbag/propertycol.h"
#include "recorder.h"
#include "updatehost/updatepublics.h"
#include "updatehost/updatestatus.h"

namespace dbpatch::testing {

class RecordingStatus : public updatehost::UpdateStatus, public Recorder {
 public:
  explicit RecordingStatus(std::shared_ptr<CallLog> log)
      : Recorder("UpdateStatus", std::move(log)) {}
  void gSetStatusbar(int32_t eEvent, const com::Variant& vParam) override {
    record("gSetStatusbar", {com::Variant(eEvent), vParam});
  }
};

class RecordingPublics : public updatehost::UpdatePublics, public Recorder {
 public:
  RecordingPublics(std::string name, std::shared_ptr<CallLog> log)
      : Recorder(std::move(name), std::move(log)) {}

  std::string propString;                  // answer of gsBuildPropString
  std::map<int32_t, int32_t> registerIds;  // answers of glGetRegisterId, by register (else 0)
  std::shared_ptr<updatehost::DBUDatabase> database;  // what gSetDatabase received

  void fireSetStatusbar(int32_t eEvent, const com::Variant& vParam) {
    recordEvent("evSetStatusbar", {com::Variant(eEvent), vParam});
    raiseSetStatusbar(eEvent, vParam);
  }

  void gSetDatabase(const std::shared_ptr<updatehost::DBUDatabase>& oDBU) override {
    record("gSetDatabase", {com::Variant(std::static_pointer_cast<com::Object>(oDBU))});
    database = oDBU;
  }
  void gFinish() override { record("gFinish", {}); }
  void gSetDBVersion(int32_t lVersion, const std::string& sVersion) override {
    record("gSetDBVersion", {com::Variant(lVersion), com::Variant(sVersion)});
  }
  void gInsertRecord(const std::string& sTable, const com::Array& vFields) override {
    record("gInsertRecord", {com::Variant(sTable), com::Variant(vFields)});
  }
  std::string gsBuildPropString(int32_t lApplication, const com::Array& vPropertyDefs) override {
    record("gsBuildPropString", {com::Variant(lApplication), com::Variant(vPropertyDefs)});
    return propString;
  }
  int32_t glGetRegisterId(int32_t lRegister, int32_t lLevel) override {
    record("glGetRegisterId", {com::Variant(lRegister), com::Variant(lLevel)});
    auto it = registerIds.find(lRegister);
    return it == registerIds.end() ? 0 : it->second;
  }
  void gRegisterTable(const std::string& sApplication, const std::string& sTable,
                      int32_t lOption) override {
    record("gRegisterTable",
           {com::Variant(sApplication), com::Variant(sTable), com::Variant(lOption)});
  }
  void gSetTemplateValidity(int32_t lApplication, int32_t lYear, int32_t lOption1, int32_t lOption2,
                            int32_t lOption3, const com::Array& vTemplateKeys,
                            const com::Array& vKeyOptions, int32_t lOption4, int32_t lOption5,
                            int32_t lOption6) override {
    record("gSetTemplateValidity",
           {com::Variant(lApplication), com::Variant(lYear), com::Variant(lOption1),
            com::Variant(lOption2), com::Variant(lOption3), com::Variant(vTemplateKeys),
            com::Variant(vKeyOptions), com::Variant(lOption4), com::Variant(lOption5),
            com::Variant(lOption6)});
  }
};

class RecordingGlobal : public basicsvc::Global, public Recorder {
 public:
  RecordingGlobal(std::shared_ptr<CallLog> log, int32_t installationType,
                  std::string commandContext)
      : Recorder("Global", std::move(log)),
        installationType_(installationType),
        context_(std::move(commandContext)) {}
  std::string gsGetCommandContext(std::string& sLibrary, std::string& sStatement) override {
    record("gsGetCommandContext", {com::Variant(sLibrary), com::Variant(sStatement)});
    return context_;
  }
  int32_t plInstallationType() override {
    record("plInstallationType", {});
    return installationType_;
  }
  int32_t glInstallationType() override {
    record("glInstallationType", {});
    return installationType_;
  }

 private:
  int32_t installationType_;
  std::string context_;
};

// A working property collection: the property string is "name=value" entries joined by ";".
class RecordingPropertyBag : public propbag::PrCPropertyColClass, public Recorder {
 public:
  explicit RecordingPropertyBag(std::shared_ptr<CallLog> log)
      : Recorder("PrCPropertyColClass", std::move(log)) {}
  void gAddProperty(const std::string& sName, const std::string& sDescription, int32_t lVarType,
                    const std::string& sDefault) override;
  void gSerialize(bool bRead, std::string& sPropString) override;
  com::Variant gvntGetProperty(const std::string& sName) override;
  void gSetProperty(const std::string& sName, const com::Variant& vValue) override;
  void gClear() override;

 private:
  std::map<std::string, com::Variant> values_;
};

}  // namespace dbpatch::testing
