#pragma once
// CDBUpdate: the update module's published class. The host hands it its status interface and
// database object, asks how many builds lie between the database's version and the module's last
// build, and lets it run them: per build the five areas count their tasks, run their steps and
// the build's script, the reached version is recorded and one log entry written. Every report of
// the areas and of the service objects reaches the host through this class's relays.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "area_frame.h"
#include "area_sql.h"
#include "updatehost/idbupdate.h"
#include "updatehost/updatepublics.h"
#include "updatehost/updatestatus.h"

namespace dbpatch {

inline constexpr const char* kCDBUpdateClsid = "{F8F923DB-210A-457F-A07D-A1D51FDCB034}";

// The makers of the five areas. Tests put their own area in place of one.
struct AreaMakers {
  std::function<std::shared_ptr<CDBUpdateArea>()> system, rewe, steuern, korg;
  std::function<std::shared_ptr<CDBUpdate_SQL>()> sql;
  static AreaMakers standard();
};

class CDBUpdate : public updatehost::IDBUpdate {
 public:
  // The release comes from the module's own file name (see module_file.h).
  explicit CDBUpdate(AreaMakers makers = AreaMakers::standard());
  ~CDBUpdate() override;
  CDBUpdate(const CDBUpdate&) = delete;
  CDBUpdate& operator=(const CDBUpdate&) = delete;

  void gConstructor(const std::shared_ptr<updatehost::UpdateStatus>& oMMCInterface,
                    const std::shared_ptr<updatehost::DBUDatabase>& oDBU) override;
  int32_t plTasks(int32_t lSourceDBVersion) override;
  void gDBU(int32_t lSourceDBVersion, int32_t lTargetDBVersion) override;
  void gDestructor() override;

  std::string typeName() const override { return "CDBUpdate"; }

  // The dotted text of a version: 210201 -> "21.02.1", 90510 -> "9.05.10".
  static std::string msDBVersion(int32_t lVersion);

 private:
  class Relay;
  enum Area { kSystem, kRewe, kSteuern, kKorg, kSql, kAreaCount };

  void mGetMaxBuild(int32_t lSourceDBVersion);
  void mCheckBuildDivision(CDBUpdateArea& oArea, int32_t lBuild);
  void mUpdateBuild(int32_t lVersion, int32_t lTargetDBVersion);
  void mCallByName(CDBUpdateArea& oArea, const std::string& sMember);
  int32_t mTasksOfBuild(int32_t lVersion);
  void mSetArea(Area which, std::shared_ptr<CDBUpdateArea> area);
  void mSetStatusbar(int32_t eEvent, const com::Variant& vParam);
  void mRelease();
  CDBUpdate_SQL& sqlArea();
  int32_t mlReleaseTop() const { return mlMajor * 10000 + mlMinor * 100 + 99; }

  AreaMakers makers_;
  bool mbConstructed = false;
  std::shared_ptr<updatehost::UpdateStatus> moMMCInterface;
  std::shared_ptr<updatehost::DBUDatabase> moDBU;
  int32_t mlMajor = 0;
  int32_t mlMinor = 0;
  int32_t mlBaseVersion = 0;
  int32_t mlMaxBuild = 0;
  int32_t mlMaxVersion = 0;
  std::shared_ptr<updatehost::UpdatePublics> moDBUPublics;
  // System, Rewe, Steuern, KOrg, SQL.
  std::array<std::shared_ptr<CDBUpdateArea>, kAreaCount> areas_;
  std::shared_ptr<Relay> relay_;
};

}  // namespace dbpatch
