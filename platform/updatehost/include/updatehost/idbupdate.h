#pragma once
// IDBUpdate: the interface every update module's published class implements. The host calls, in
// this order: gConstructor (its status interface and database object; the module holds both until
// gDestructor), plTasks (how many builds are still due from the database's version), gDBU (runs
// them, reporting through UpdateStatus::gSetStatusbar), gDestructor (releases everything).
// Version numbers are major * 10000 + minor * 100 + build (210201 = 21.02.1).
#include <memory>
#include <string>

#include "com/members.h"
#include "updatehost/dbudatabase.h"
#include "updatehost/updatestatus.h"

namespace updatehost {

class IDBUpdate : public com::Object {
 public:
  // A second call is ignored.
  virtual void gConstructor(const std::shared_ptr<UpdateStatus>& oMMCInterface,
                            const std::shared_ptr<DBUDatabase>& oDBU) = 0;
  // Number of builds still to run from lSourceDBVersion (a read-only property with an argument).
  virtual int32_t plTasks(int32_t lSourceDBVersion) = 0;
  // Runs every due build; the builds below lTargetDBVersion are recorded as reached.
  virtual void gDBU(int32_t lSourceDBVersion, int32_t lTargetDBVersion) = 0;
  virtual void gDestructor() = 0;

  // The member table in slot order.
  const com::MemberTable& members() const override {
    using com::Args;
    using com::fromVariant;
    using com::requiredArg;
    using I = IDBUpdate;
    static const com::MemberTable table(
        "IDBUpdate",
        {
            com::sub<I>(
                "gConstructor",
                [](I& u, Args a) {
                  u.gConstructor(
                      com::query<UpdateStatus>(fromVariant<com::ObjectPtr>(requiredArg(a, 0))),
                      com::query<DBUDatabase>(fromVariant<com::ObjectPtr>(requiredArg(a, 1))));
                }),
            com::propertyGet<I>("plTasks",
                                [](I& u, Args a) {
                                  return com::Variant(
                                      u.plTasks(fromVariant<int32_t>(requiredArg(a, 0))));
                                }),
            com::sub<I>("gDBU",
                        [](I& u, Args a) {
                          u.gDBU(fromVariant<int32_t>(requiredArg(a, 0)),
                                 fromVariant<int32_t>(requiredArg(a, 1)));
                        }),
            com::sub<I>("gDestructor", [](I& u, Args) { u.gDestructor(); }),
        });
    return table;
  }
};

}  // namespace updatehost
