#pragma once
// UpdatePublics: shared update services of the host. An update module creates one per driver and
// one per area updater (by program id, kUpdatePublicsProgId), calls gSetDatabase right after
// creation, and relays its evSetStatusbar events to the host's UpdateStatus unchanged.
// Every operation raises a com::Error when it fails.
#include <memory>
#include <string>

#include "com/events.h"
#include "com/members.h"
#include "updatehost/dbudatabase.h"
#include "updatehost/statusbar.h"

namespace updatehost {

inline constexpr const char* kUpdatePublicsProgId = "updatehost.UpdatePublics";

class UpdatePublics : public com::Object {
 public:
  // The database object that every other operation works on; called before anything else.
  virtual void gSetDatabase(const std::shared_ptr<DBUDatabase>& oDBU) = 0;
  // Called once after the last build of a run.
  virtual void gFinish() = 0;
  // Records the version reached after a completed intermediate build (210203, "21.02.3").
  virtual void gSetDBVersion(int32_t lVersion, const std::string& sVersion) = 0;
  // Inserts one row. vFields is a String array (0 To 1, 0 To n): (0, k) the column name,
  // (1, k) its value as SQL literal ("NULL", "'text'", "12").
  virtual void gInsertRecord(const std::string& sTable, const com::Array& vFields) = 0;
  // The property string of a document template (stored in DokV_PropString as returned).
  // vPropertyDefs is a Variant array (0 To 3, 0 To n): (0, k) name, (1, k) variable type,
  // (2, k) 0, (3, k) value. Update modules pass lApplication = 2005.
  virtual std::string gsBuildPropString(int32_t lApplication, const com::Array& vPropertyDefs) = 0;
  // The parent register id of a register number (2005 or 113); update modules pass lLevel = 2.
  virtual int32_t glGetRegisterId(int32_t lRegister, int32_t lLevel) = 0;
  // Registers a table that a build created with an application ("Steuern"); lOption is 0.
  virtual void gRegisterTable(const std::string& sApplication, const std::string& sTable,
                              int32_t lOption) = 0;
  // Records the years in which document templates of an application are valid. vTemplateKeys
  // holds the template keys (DokV_Key), vKeyOptions one value per key. Update modules pass
  // (1000015, 2016, 0, 0, 1, {16}, {0}, 0, 0, 0).
  virtual void gSetTemplateValidity(int32_t lApplication, int32_t lYear, int32_t lOption1,
                                    int32_t lOption2, int32_t lOption3,
                                    const com::Array& vTemplateKeys, const com::Array& vKeyOptions,
                                    int32_t lOption4, int32_t lOption5, int32_t lOption6) = 0;

  // Receivers of evSetStatusbar hand their sink here; the object holds it weakly.
  com::EventSource<StatusbarEvents>& events() { return events_; }

  std::string typeName() const override { return "UpdatePublics"; }
  const com::MemberTable& members() const override;

 protected:
  void raiseSetStatusbar(int32_t eEvent, const com::Variant& vParam) {
    events_.fire([&](StatusbarEvents& s) { s.evSetStatusbar(eEvent, vParam); });
  }

 private:
  com::EventSource<StatusbarEvents> events_;
};

inline const com::MemberTable& UpdatePublics::members() const {
  using com::Args;
  using com::fromVariant;
  using com::requiredArg;
  using com::Variant;
  using P = UpdatePublics;
  auto text = [](Args a, size_t i) { return fromVariant<std::string>(requiredArg(a, i)); };
  auto number = [](Args a, size_t i) { return fromVariant<int32_t>(requiredArg(a, i)); };
  auto array = [](Args a, size_t i) -> const com::Array& {
    const Variant& v = requiredArg(a, i);
    if (!v.isArray()) com::raise(com::err::TypeMismatch);
    return v.array();
  };
  static const com::MemberTable table(
      "UpdatePublics",
      {
          com::sub<P>("gSetDatabase",
                      [](P& p, Args a) {
                        p.gSetDatabase(com::query<DBUDatabase>(
                            fromVariant<com::ObjectPtr>(requiredArg(a, 0))));
                      }),
          com::sub<P>("gFinish", [](P& p, Args) { p.gFinish(); }),
          com::sub<P>("gSetDBVersion",
                      [=](P& p, Args a) { p.gSetDBVersion(number(a, 0), text(a, 1)); }),
          com::sub<P>("gInsertRecord",
                      [=](P& p, Args a) { p.gInsertRecord(text(a, 0), array(a, 1)); }),
          com::method<P>("gsBuildPropString",
                         [=](P& p, Args a) {
                           return Variant(p.gsBuildPropString(number(a, 0), array(a, 1)));
                         }),
          com::method<P>(
              "glGetRegisterId",
              [=](P& p, Args a) { return Variant(p.glGetRegisterId(number(a, 0), number(a, 1))); }),
          com::sub<P>(
              "gRegisterTable",
              [=](P& p, Args a) { p.gRegisterTable(text(a, 0), text(a, 1), number(a, 2)); }),
          com::sub<P>("gSetTemplateValidity",
                      [=](P& p, Args a) {
                        p.gSetTemplateValidity(number(a, 0), number(a, 1), number(a, 2),
                                               number(a, 3), number(a, 4), array(a, 5), array(a, 6),
                                               number(a, 7), number(a, 8), number(a, 9));
                      }),
      });
  return table;
}

}  // namespace updatehost
