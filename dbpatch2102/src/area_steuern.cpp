#include "areas.h"

namespace dbpatch {

// Build 1 announces no task and has no step: it succeeds without a report.
const com::MemberTable& CDBUpdate_Steuern::members() const {
  static const com::MemberTable table =
      makeMembers<CDBUpdate_Steuern>("CDBUpdate_Steuern", {{1, 0, {}}});
  return table;
}

}  // namespace dbpatch
