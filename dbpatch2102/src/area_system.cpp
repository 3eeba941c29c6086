#include "areas.h"

namespace dbpatch {

// The builds of this area come with their migration steps.
const com::MemberTable& CDBUpdate_System::members() const {
  static const com::MemberTable table = makeMembers<CDBUpdate_System>("CDBUpdate_System", {});
  return table;
}

}  // namespace dbpatch
