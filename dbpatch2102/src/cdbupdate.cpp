#include "cdbupdate.h"

#include <cmath>

#include "areas.h"
#include "basicsvc/global.h"
#include "com/registry.h"
#include "context_error.h"
#include "dbu_basics.h"
#include "module_file.h"

namespace dbpatch {

using com::Variant;
using namespace updatehost;

namespace {

constexpr std::string_view kClass = "CDBUpdate";
constexpr int32_t kLastBuildSearched = 99;
constexpr int32_t kInstallationWithoutBuildRecords = 1;
constexpr std::string_view kBuildTag = "2x3";

// Whether the area has the member; the driver finds build members by name.
bool hasMember(const CDBUpdateArea& area, const std::string& name) {
  return area.members().find(name) != nullptr;
}

}  // namespace

AreaMakers AreaMakers::standard() {
  return AreaMakers{[] { return std::make_shared<CDBUpdate_System>(); },
                    [] { return std::make_shared<CDBUpdate_Rewe>(); },
                    [] { return std::make_shared<CDBUpdate_Steuern>(); },
                    [] { return std::make_shared<CDBUpdate_KOrg>(); },
                    [] { return std::make_shared<CDBUpdate_SQL>(); }};
}

// Passes the evSetStatusbar events of the areas and of the service object to the host unchanged.
class CDBUpdate::Relay : public StatusbarEvents {
 public:
  explicit Relay(CDBUpdate& driver) : driver_(driver) {}
  void evSetStatusbar(int32_t eEvent, const Variant& vParam) override {
    driver_.mSetStatusbar(eEvent, vParam);
  }

 private:
  CDBUpdate& driver_;
};

CDBUpdate::CDBUpdate(AreaMakers makers)
    : makers_(std::move(makers)), relay_(std::make_shared<Relay>(*this)) {
  const Release release = releaseOf(moduleFileBaseName());
  mlMajor = release.major;
  mlMinor = release.minor;
  mlBaseVersion = mlMajor * 10000 + mlMinor * 100;
}

CDBUpdate::~CDBUpdate() { mRelease(); }

void CDBUpdate::gConstructor(const std::shared_ptr<UpdateStatus>& oMMCInterface,
                             const std::shared_ptr<DBUDatabase>& oDBU) {
  withContext(kClass, "gConstructor", [&] {
    if (mbConstructed) return;
    moMMCInterface = oMMCInterface;
    moDBU = oDBU;
    mbConstructed = true;
  });
}

int32_t CDBUpdate::plTasks(int32_t lSourceDBVersion) {
  return withContext(kClass, "plTasks - Property Get", [&]() -> int32_t {
    if (mlReleaseTop() < lSourceDBVersion) return 0;  // the database belongs to a later release
    mGetMaxBuild(lSourceDBVersion);
    if (mlBaseVersion >= lSourceDBVersion) return mlMaxVersion - mlBaseVersion;
    if (mlMaxVersion < lSourceDBVersion) return 0;
    return mlMaxVersion - lSourceDBVersion;
  });
}

void CDBUpdate::gDBU(int32_t lSourceDBVersion, int32_t lTargetDBVersion) {
  withContext(kClass, "gDBU", [&] {
    if (mlReleaseTop() < lSourceDBVersion) return;
    mSetStatusbar(kStatusDetail, Variant(std::string()));
    mGetMaxBuild(lSourceDBVersion);
    if (lSourceDBVersion >= mlMaxVersion) return;

    if (moDBUPublics) moDBUPublics->events().unadvise(relay_);
    moDBUPublics = com::createAs<UpdatePublics>(kUpdatePublicsProgId);
    moDBUPublics->events().advise(relay_);
    moDBUPublics->gSetDatabase(moDBU);
    const std::array<std::function<std::shared_ptr<CDBUpdateArea>()>, kAreaCount> make{
        makers_.system, makers_.rewe, makers_.steuern, makers_.korg,
        [this] { return makers_.sql(); }};
    for (int a = 0; a < kAreaCount; ++a) {
      mSetArea(static_cast<Area>(a), make[a]());
      areas_[a]->fConstructor(moDBU);
    }

    // Builds that no area has run too: they only record the version.
    for (int32_t version = mlBaseVersion + 1; version <= mlMaxVersion; ++version)
      if (version > lSourceDBVersion) mUpdateBuild(version, lTargetDBVersion);

    moDBUPublics->gFinish();
    for (auto& area : areas_) area->fDestructor();
  });
}

void CDBUpdate::gDestructor() {
  withContext(kClass, "gDestructor", [&] { mRelease(); });
}

void CDBUpdate::mRelease() {
  if (moDBUPublics) moDBUPublics->events().unadvise(relay_);
  for (auto& area : areas_) {
    if (area) area->events().unadvise(relay_);
    area.reset();
  }
  moDBUPublics.reset();
  moDBU.reset();
  moMMCInterface.reset();
}

void CDBUpdate::mGetMaxBuild(int32_t lSourceDBVersion) {
  withContext(kClass, "mGetMaxBuild", [&] {
    const auto major = static_cast<int32_t>(std::floor(lSourceDBVersion / 10000.0));
    const auto minor = static_cast<int32_t>(std::floor((lSourceDBVersion - major * 10000) / 100.0));
    if (mlMajor < major || (major == mlMajor && mlMinor < minor)) {
      mlMaxBuild = -1;
      mlMaxVersion = -1;
      return;
    }
    // Probing needs no database: the areas stay unconstructed until gDBU replaces them.
    if (!areas_[kSystem]) mSetArea(kSystem, makers_.system());
    if (!areas_[kRewe]) mSetArea(kRewe, makers_.rewe());
    if (!areas_[kSteuern]) mSetArea(kSteuern, makers_.steuern());
    if (!areas_[kKorg]) mSetArea(kKorg, makers_.korg());
    if (!areas_[kSql]) mSetArea(kSql, makers_.sql());

    mlMaxBuild = 0;
    for (int32_t build = 1; build <= kLastBuildSearched; ++build) {
      mCheckBuildDivision(*areas_[kSql], build);
      for (Area a : {kSystem, kKorg, kSteuern, kRewe})
        if (mlMaxBuild < build) mCheckBuildDivision(*areas_[a], build);
    }
    mlMaxVersion = mlMajor * 10000 + mlMinor * 100 + mlMaxBuild;
  });
}

void CDBUpdate::mCheckBuildDivision(CDBUpdateArea& oArea, int32_t lBuild) {
  withContext(kClass, "mCheckBuildDivision", [&] {
    bool found = false;
    if (oArea.typeName() == "CDBUpdate_SQL") {
      found = com::toLong(com::getProperty(
                  oArea, "plTasksBuild",
                  {Variant(std::to_string(mlBaseVersion + lBuild)), Variant(true)})) > 0;
    } else {
      // Any value counts, 0 included; a failed read (no such member) is no error here.
      try {
        com::getProperty(oArea, "plTasksBuild" + std::to_string(lBuild));
        found = true;
      } catch (const com::Error&) {
      }
    }
    if (found && mlMaxBuild < lBuild) mlMaxBuild = lBuild;
  });
}

int32_t CDBUpdate::mTasksOfBuild(int32_t lVersion) {
  const std::string n = std::to_string(lVersion % 100);
  int32_t tasks = 1;  // the final version step
  for (Area a : {kSystem, kKorg, kSteuern, kRewe})
    if (hasMember(*areas_[a], "plTasksBuild" + n))
      tasks += com::toLong(com::getProperty(*areas_[a], "plTasksBuild" + n));
  return tasks + sqlArea().plTasksBuild(std::to_string(lVersion), false);
}

void CDBUpdate::mUpdateBuild(int32_t lVersion, int32_t lTargetDBVersion) {
  const int32_t n = lVersion % 100;
  withContext(kClass, "mUpdateBuild (" + std::to_string(n) + ")", [&] {
    const std::string version = msDBVersion(lVersion);
    mSetStatusbar(kStatusInformation, Variant(withValue(kStatusUpdateToBuild, version)));
    mSetStatusbar(kStatusDetail, Variant(std::string()));

    const int32_t tasks = mTasksOfBuild(lVersion);
    mSetStatusbar(kStatusRange, Variant(tasks));
    if (tasks > 1) {
      for (Area a : {kSystem, kKorg, kSteuern, kRewe})
        mCallByName(*areas_[a], "gbUpdateBuild" + std::to_string(n));
      sqlArea().gUpdateBuild(std::to_string(lVersion));
    }
    mSetStatusbar(kStatusDetail, Variant(std::string()));

    // The build that equals the target is not recorded here.
    if (lVersion < lTargetDBVersion) {
      moDBUPublics->gSetDBVersion(lVersion, version);
      if (com::createAs<basicsvc::Global>(basicsvc::kGlobalProgId)->glInstallationType() !=
          kInstallationWithoutBuildRecords)
        moDBU->gRecordBuild(version, std::string(kBuildTag));
    }
    mSetStatusbar(kStatusStep, Variant(std::string()));

    const std::string text = withValue(kStatusUpdateFinished, version) + " - " +
                             std::to_string(tasks) + " Aufgabe" + (tasks == 1 ? "" : "n");
    mSetStatusbar(kStatusLogEntry,
                  com::Array::of({Variant(kLogSourceUpdate), Variant(text), Variant(kResultOk)}));
  });
}

void CDBUpdate::mCallByName(CDBUpdateArea& oArea, const std::string& sMember) {
  // An area without the build routine has nothing to do in this build.
  if (!hasMember(oArea, sMember)) return;
  withContext(kClass, "mCallByName (" + sMember + ")", [&] {
    std::vector<Variant> args(1);
    if (com::toBoolean(com::call(oArea, sMember, args))) return;
    // The area's failure, stored as (number, source, description).
    const com::Array& failure = args[0].array();
    com::raise(com::toLong(failure.at({0})), com::toString(failure.at({1})),
               com::toString(failure.at({2})));
  });
}

std::string CDBUpdate::msDBVersion(int32_t lVersion) {
  const std::string number = std::to_string(lVersion);
  return withContext(kClass, "msDBVersion", number, [&] {
    auto part = [&](size_t from, size_t length) {
      return from < number.size() ? number.substr(from, length) : "";
    };
    auto build = [&](size_t from) {
      return std::to_string(static_cast<int32_t>(com::val(part(from, 2))));
    };
    if (number.size() < 6) return part(0, 1) + "." + part(1, 2) + "." + build(3);
    return part(0, 2) + "." + part(2, 2) + "." + build(4);
  });
}

void CDBUpdate::mSetArea(Area which, std::shared_ptr<CDBUpdateArea> area) {
  if (areas_[which]) areas_[which]->events().unadvise(relay_);
  areas_[which] = std::move(area);
  areas_[which]->events().advise(relay_);
}

void CDBUpdate::mSetStatusbar(int32_t eEvent, const Variant& vParam) {
  if (!moMMCInterface) com::raise(com::err::ObjectVariableNotSet);
  moMMCInterface->gSetStatusbar(eEvent, vParam);
}

CDBUpdate_SQL& CDBUpdate::sqlArea() { return static_cast<CDBUpdate_SQL&>(*areas_[kSql]); }

}  // namespace dbpatch
