#pragma once
// The frame that every area updater of the module shares (System, Rewe, Steuern, KOrg, SQL):
// construction with the host's database object and an own service object, the relays of their
// events as the area's evSetStatusbar, the update-log entry, the error routine, and the shape of
// a build routine.
//
// An area publishes, for each build N in which it changes something, the members plTasksBuildN
// (its step count) and gbUpdateBuildN(vParam) (runs the steps) in its member table; the driver
// finds them by name, so a build without steps has no members at all. A build routine never lets
// an error escape: it stores (number, source, description) in vParam and returns False.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/events.h"
#include "com/members.h"
#include "updatehost/dbudatabase.h"
#include "updatehost/statusbar.h"
#include "updatehost/updatepublics.h"

namespace dbpatch {

class CDBUpdateArea : public com::Object {
 public:
  explicit CDBUpdateArea(std::string className);
  ~CDBUpdateArea() override;
  CDBUpdateArea(const CDBUpdateArea&) = delete;
  CDBUpdateArea& operator=(const CDBUpdateArea&) = delete;

  std::string typeName() const override { return className_; }

  // For the driver only. A second fConstructor is ignored; fDestructor releases the host's
  // objects (the area stays constructed).
  virtual void fConstructor(const std::shared_ptr<updatehost::DBUDatabase>& oDBU);
  virtual void fDestructor();
  bool constructed() const { return mbConstructed_; }

  // The area's evSetStatusbar(eEvent, vParam).
  com::EventSource<updatehost::StatusbarEvents>& events() { return events_; }

 protected:
  // One step of a build routine: it switches to `prefix` first unless that is empty.
  struct Step {
    std::string_view prefix;
    std::function<void(CDBUpdateArea&)> run;
  };
  // The step `fn`, a private step of the concrete area class `Area`.
  template <class Area>
  static Step step(std::string_view prefix, void (Area::*fn)()) {
    return Step{prefix, [fn](CDBUpdateArea& area) { (static_cast<Area&>(area).*fn)(); }};
  }
  // One build of the area: its number, the step count it announces, its steps in order.
  struct Build {
    int32_t number;
    int32_t tasks;
    std::vector<Step> steps;
  };

  // The shape of every gbUpdateBuildN: per step the prefix where given, the step, a step event;
  // True at the end. A failing step leaves (number, source, description) in vParam: False.
  bool mRunBuild(const Build& build, com::Variant& vParam);

  // evSetStatusbar to every receiver.
  void mRaiseStatusbar(int32_t eEvent, const com::Variant& vParam);
  // Detail line: the current prefix and the table a step works on.
  void mStatusDetail(std::string_view table);
  // Update-log entry (source, text, result marker) as evSetStatusbar(5, array).
  void mWriteLogFile(const std::string& sSource, const std::string& sText,
                     std::string_view sResult);

  // The member table of an area: plTasksBuildN and gbUpdateBuildN for each of `builds`, then
  // `extra` members. `Area` is the concrete class; step pointers must be members of it.
  template <class Area>
  static com::MemberTable makeMembers(std::string className, const std::vector<Build>& builds,
                                      std::vector<com::Member> extra = {});

  const std::string& className() const { return className_; }
  const std::shared_ptr<updatehost::DBUDatabase>& moDBU() const { return moDBU_; }
  const std::shared_ptr<updatehost::UpdatePublics>& moDBUPublics() const { return moDBUPublics_; }
  std::string msStatusPrefix;

 private:
  class Relay;
  void mRelease();

  std::string className_;
  bool mbConstructed_ = false;
  std::shared_ptr<updatehost::DBUDatabase> moDBU_;
  std::shared_ptr<updatehost::UpdatePublics> moDBUPublics_;
  std::shared_ptr<Relay> relay_;
  com::EventSource<updatehost::StatusbarEvents> events_;
};

template <class Area>
com::MemberTable CDBUpdateArea::makeMembers(std::string className, const std::vector<Build>& builds,
                                            std::vector<com::Member> extra) {
  std::vector<com::Member> members;
  for (const Build& build : builds) {
    const std::string n = std::to_string(build.number);
    const int32_t tasks = build.tasks;
    members.push_back(com::propertyGet<Area>(
        "plTasksBuild" + n, [tasks](Area&, com::Args) { return com::Variant(tasks); }));
    members.push_back(com::method<Area>("gbUpdateBuild" + n, [build](Area& area, com::Args a) {
      return com::Variant(area.mRunBuild(build, com::requiredArg(a, 0)));
    }));
  }
  for (com::Member& m : extra) members.push_back(std::move(m));
  return com::MemberTable(std::move(className), std::move(members));
}

}  // namespace dbpatch
