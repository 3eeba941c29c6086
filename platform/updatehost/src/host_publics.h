#pragma once
// UpdatePublics of the update host, working on the host's database object (HostDatabase).
//
// - gSetDBVersion writes the one row of tSysDBVersion and shows the version as a detail line.
// - gFinish stamps tSysDBVersion.ddtLetztesUpdate; afterwards every operation raises 50508.
// - gInsertRecord takes plain column names only; a row whose key exists raises 50006.
// - gsBuildPropString writes the definitions through propbag's PrCPropertyColClass, so the
//   string has the one format that the service reads back. This host has one format for every
//   application, so lApplication is only checked (it must be above 0).
// - glGetRegisterId reads tDokRegister: the register id of lRegister in the file area lLevel
//   (1 permanent file, 2 year file); 50507 when there is none.
// - gRegisterTable records the application of an existing table in tSysQarnTables.
// - gSetTemplateValidity records in tDokVGueltigkeit, for each key of vTemplateKeys with the
//   variant at the same place in vKeyOptions, the years lYear to lOption1 (0 = open end).
//   lOption3 must be 1 (set the validity); lOption2, lOption4, lOption5 and lOption6 are kept
//   free and must be 0.
#include <memory>

#include "host_database.h"
#include "updatehost/updatepublics.h"

namespace updatehost {

class HostPublics final : public UpdatePublics {
 public:
  void gSetDatabase(const std::shared_ptr<DBUDatabase>& oDBU) override;
  void gFinish() override;
  void gSetDBVersion(int32_t lVersion, const std::string& sVersion) override;
  void gInsertRecord(const std::string& sTable, const com::Array& vFields) override;
  std::string gsBuildPropString(int32_t lApplication, const com::Array& vPropertyDefs) override;
  int32_t glGetRegisterId(int32_t lRegister, int32_t lLevel) override;
  void gRegisterTable(const std::string& sApplication, const std::string& sTable,
                      int32_t lOption) override;
  void gSetTemplateValidity(int32_t lApplication, int32_t lYear, int32_t lOption1, int32_t lOption2,
                            int32_t lOption3, const com::Array& vTemplateKeys,
                            const com::Array& vKeyOptions, int32_t lOption4, int32_t lOption5,
                            int32_t lOption6) override;

 private:
  HostDatabase& db(const char* operation);
  std::shared_ptr<HostDatabase> db_;
  bool finished_ = false;
};

}  // namespace updatehost
