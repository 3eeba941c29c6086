#include "areas.h"

namespace dbpatch {

// The builds of this area come with their migration steps.
const com::MemberTable& CDBUpdate_KOrg::members() const {
  static const com::MemberTable table = makeMembers<CDBUpdate_KOrg>("CDBUpdate_KOrg", {});
  return table;
}

}  // namespace dbpatch
