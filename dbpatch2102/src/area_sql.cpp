#include "area_sql.h"

#include "ansi_text.h"
#include "context_error.h"
#include "dbu_basics.h"
#include "resources.h"

namespace dbpatch {

namespace {
constexpr std::string_view kResourceType = "CUSTOM";
constexpr std::string_view kResourcePrefix = "DBU";
}  // namespace

void CDBUpdate_SQL::fConstructor(const std::shared_ptr<updatehost::DBUDatabase>& oDBU) {
  const bool wasConstructed = constructed();
  CDBUpdateArea::fConstructor(oDBU);
  if (wasConstructed) return;
  moScriptRunner_ = std::make_shared<CScriptRunner>();
  moScriptRunner_->poDBU(moDBU());
  moScriptRunner_->pbSaveStatementsInCollection(true);
}

void CDBUpdate_SQL::fDestructor() {
  CDBUpdateArea::fDestructor();
  moScriptRunner_.reset();
}

bool CDBUpdate_SQL::mbLoadResourceData(const std::string& sVersion) {
  return withContext(className(), "mbLoadResourceData", [&] {
    try {
      msScript_ =
          windows1252ToUtf8(loadResData(std::string(kResourcePrefix) + sVersion, kResourceType));
      return true;
    } catch (const com::Error& e) {
      if (e.number() != com::err::ResourceNotFound) throw;
      msScript_.clear();
      return false;
    }
  });
}

int32_t CDBUpdate_SQL::plTasksBuild(const std::string& sVersion, bool bCheckOnly) {
  return withContext(className(), "plTasksBuild(" + sVersion + ")", [&]() -> int32_t {
    if (moScriptRunner_) moScriptRunner_->gResetStatementsCollection();
    if (!mbLoadResourceData(sVersion)) return 0;
    if (bCheckOnly) return 1;
    if (!moScriptRunner_) com::raise(com::err::ObjectVariableNotSet);
    std::string message;
    if (!moScriptRunner_->gbStart(msScript_, true, message)) {
      moScriptRunner_->gResetStatementsCollection();
      com::raise(kErrScriptDboCheck, "mbCheckDBO",
                 "Fehler bei plTasksBuild(" + sVersion + "): " + message);
    }
    const auto* statements = moScriptRunner_->poStatementsCollection();
    return statements ? static_cast<int32_t>(statements->size()) : 0;
  });
}

void CDBUpdate_SQL::gUpdateBuild(const std::string& sVersion) {
  withContext(className(), "gUpdateBuild(" + sVersion + ")", [&] {
    if (!moScriptRunner_ || !moScriptRunner_->poStatementsCollection()) return;
    const auto& statements = *moScriptRunner_->poStatementsCollection();
    const int32_t count = static_cast<int32_t>(statements.size());
    // The error of an empty command text is passed over at each step; the loop goes on.
    auto tolerant = [](auto&& fn) { passingOver({updatehost::kErrEmptyCommand}, fn); };
    for (int32_t i = 1; i <= count; ++i) {
      tolerant([&] {
        mRaiseStatusbar(updatehost::kStatusDetail,
                        com::Variant("SQL-Update " + sVersion + " (Statement " + std::to_string(i) +
                                     " von " + std::to_string(count) + ")"));
      });
      std::string message;
      bool ok = true;
      tolerant([&] { ok = moScriptRunner_->gbStartSingleScriptFromCollection(i, message); });
      if (ok && !message.empty())
        tolerant([&] {
          mWriteLogFile("CDBUpdate_SQL.gUpdateBuild(" + sVersion + ")", "#WARNUNG#" + message,
                        kResultWarning);
        });
      if (!ok)
        com::raise(kErrScriptStatement, "mImportSQLScripts",
                   "Fehler bei gUpdateBuild(" + sVersion + "): " + message + std::string(kCrLf) +
                       " Statement: " + statements[static_cast<size_t>(i - 1)]);
      tolerant([&] { mRaiseStatusbar(updatehost::kStatusStep, com::Variant()); });
    }
  });
}

const com::MemberTable& CDBUpdate_SQL::members() const {
  using com::Args;
  using com::fromVariant;
  using com::requiredArg;
  using S = CDBUpdate_SQL;
  static const com::MemberTable table = makeMembers<S>(
      "CDBUpdate_SQL", {},
      {
          com::propertyGet<S>("plTasksBuild",
                              [](S& s, Args a) {
                                return com::Variant(
                                    s.plTasksBuild(fromVariant<std::string>(requiredArg(a, 0)),
                                                   fromVariant<bool>(requiredArg(a, 1))));
                              }),
          com::sub<S>(
              "gUpdateBuild",
              [](S& s, Args a) { s.gUpdateBuild(fromVariant<std::string>(requiredArg(a, 0))); }),
      });
  return table;
}

}  // namespace dbpatch
