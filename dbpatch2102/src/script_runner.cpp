#include "script_runner.h"

#include "com/convert.h"
#include "errorhandling/errorhandling.h"
#include "script_lines.h"

namespace dbpatch {

updatehost::DBUDatabase& CScriptRunner::database() const {
  if (!moDBU_) com::raise(com::err::ObjectVariableNotSet);
  return *moDBU_;
}

bool CScriptRunner::gbStart(const std::string& sContent, bool bNurPruefen,
                            std::string& sOutErrMsg) {
  // The shared error routine of the error-handling module: file.class.operation.
  static const bs::ErrorRoutine routine =
      bs::ErrorRoutine::newerClass(BS_THIS_PROGRAM_FILE, "CScriptRunner");
  return routine.run("gbStart", [&] {
    auto message = splitScript(sContent, [&](std::string&& statement) {
      if (!bNurPruefen) database().gExecute(statement);
      if (mbSave_) {
        if (!collection_) collection_.emplace();
        collection_->push_back(std::move(statement));
      }
    });
    if (!message) return true;
    sOutErrMsg = std::move(*message);
    return false;
  });
}

bool CScriptRunner::gbStartSingleScriptFromCollection(int32_t lStatementNumber,
                                                      std::string& sOutErrMsg) {
  sOutErrMsg.clear();
  if (!collection_ || lStatementNumber > static_cast<int32_t>(collection_->size())) return false;
  bool statistics = false;
  std::string statement;
  try {
    if (lStatementNumber < 1) com::raise(com::err::SubscriptOutOfRange);
    statement = (*collection_)[static_cast<size_t>(lStatementNumber - 1)];
    statistics = com::lowerCase(statement).find("update statistics") != std::string::npos;
    database().gExecute(statement);
    return true;
  } catch (const com::Error& e) {
    if (e.number() == updatehost::kErrEmptyCommand) return true;
    sOutErrMsg = "Fehler: " + e.description() + "; Fehlernummer: " + std::to_string(e.number());
    if (!statistics) return false;
    sOutErrMsg += "; Statement: " + std::string(trimBlanks(statement));
    return true;
  }
}

const com::MemberTable& CScriptRunner::members() const {
  using com::Args;
  using com::ByRef;
  using com::fromVariant;
  using com::requiredArg;
  using com::Variant;
  using R = CScriptRunner;
  static const com::MemberTable table(
      "CScriptRunner",
      {
          [] {
            com::Member m;
            m.name = "poDBU";
            m.kind = com::Member::Kind::Property;
            m.set = [](com::Object& o, Args, const Variant& v) {
              static_cast<R&>(o).poDBU(
                  v.isEmpty() ? nullptr : com::query<updatehost::DBUDatabase>(v.objectValue()));
            };
            return m;
          }(),
          com::property<R>(
              "pbSaveStatementsInCollection",
              [](R& r, Args) { return Variant(r.pbSaveStatementsInCollection()); },
              [](R& r, Args, const Variant& v) {
                r.pbSaveStatementsInCollection(fromVariant<bool>(v));
              }),
          com::propertyGet<R>("poStatementsCollection",
                              [](R& r, Args) {
                                const auto* c = r.poStatementsCollection();
                                if (!c) return Variant();
                                com::Array a({com::bounds(1, static_cast<int32_t>(c->size()))});
                                for (size_t i = 0; i < c->size(); ++i)
                                  a.elements()[i] = Variant((*c)[i]);
                                return Variant(std::move(a));
                              }),
          com::sub<R>("gResetStatementsCollection",
                      [](R& r, Args) { r.gResetStatementsCollection(); }),
          com::method<R>("gbStart",
                         [](R& r, Args a) {
                           ByRef<std::string> message(requiredArg(a, 2));
                           return Variant(r.gbStart(fromVariant<std::string>(requiredArg(a, 0)),
                                                    fromVariant<bool>(requiredArg(a, 1)), message));
                         }),
          com::method<R>("gbStartSingleScriptFromCollection",
                         [](R& r, Args a) {
                           ByRef<std::string> message(requiredArg(a, 1));
                           return Variant(r.gbStartSingleScriptFromCollection(
                               fromVariant<int32_t>(requiredArg(a, 0)), message));
                         }),
      });
  return table;
}

}  // namespace dbpatch
