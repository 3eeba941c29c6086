#include "areas.h"

namespace dbpatch {

// Build 1 announces no task and has no step: it succeeds without a report.
const com::MemberTable& CDBUpdate_Rewe::members() const {
  static const com::MemberTable table = makeMembers<CDBUpdate_Rewe>("CDBUpdate_Rewe", {{1, 0, {}}});
  return table;
}

}  // namespace dbpatch
