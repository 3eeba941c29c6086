#pragma once
// An area updater with steps, for the tests of the area frame and of the driver: build 1 has two
// steps (table prefix, then data prefix), build 3 one (create prefix). Each step shows its detail
// line and runs one statement, which a test can make fail on the recording database.
#include "area_frame.h"
#include "updatehost/updatestatus.h"

namespace dbpatch::testing {

class CDBUpdate_Test : public CDBUpdateArea {
 public:
  CDBUpdate_Test() : CDBUpdateArea("CDBUpdate_Test") {}
  const com::MemberTable& members() const override;

  static constexpr const char* kSqlBuild1a = "UPDATE Bankkonto SET dbPrivat = -1";
  static constexpr const char* kSqlBuild1b = "UPDATE MandantZusatz SET dbHauptkanzlei = 0";
  static constexpr const char* kSqlBuild3 = "UPDATE tDsaGuid SET dlJahr = 2021";

 private:
  void mStepBankkonto();
  void mStepMandantZusatz();
  void mStepDsaGuid();
  void mRunStep(const char* procedure, const char* table, const char* sql);
};

// An area without any build, under the name of the area it stands in for.
class CDBUpdate_NoBuilds : public CDBUpdateArea {
 public:
  explicit CDBUpdate_NoBuilds(std::string name) : CDBUpdateArea(std::move(name)) {}
  const com::MemberTable& members() const override {
    static const com::MemberTable table("CDBUpdate_NoBuilds", {});
    return table;
  }
};

// A sink that hands every evSetStatusbar it receives to an UpdateStatus, as the driver does.
class StatusForwarder : public updatehost::StatusbarEvents {
 public:
  explicit StatusForwarder(std::shared_ptr<updatehost::UpdateStatus> status)
      : status_(std::move(status)) {}
  void evSetStatusbar(int32_t eEvent, const com::Variant& vParam) override {
    status_->gSetStatusbar(eEvent, vParam);
  }

 private:
  std::shared_ptr<updatehost::UpdateStatus> status_;
};

}  // namespace dbpatch::testing
