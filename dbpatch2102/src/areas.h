#pragma once
// The four area updaters with hand-written migration steps. Each has a build table (see
// area_frame.h); a build appears in it, and so in the member table, once its steps exist.
#include "area_frame.h"

namespace dbpatch {

// General system tables and data.
class CDBUpdate_System : public CDBUpdateArea {
 public:
  CDBUpdate_System() : CDBUpdateArea("CDBUpdate_System") {}
  const com::MemberTable& members() const override;
};

// Office organisation.
class CDBUpdate_KOrg : public CDBUpdateArea {
 public:
  CDBUpdate_KOrg() : CDBUpdateArea("CDBUpdate_KOrg") {}
  const com::MemberTable& members() const override;
};

// Taxes: build 1 has no step.
class CDBUpdate_Steuern : public CDBUpdateArea {
 public:
  CDBUpdate_Steuern() : CDBUpdateArea("CDBUpdate_Steuern") {}
  const com::MemberTable& members() const override;
};

// Accounting: build 1 has no step.
class CDBUpdate_Rewe : public CDBUpdateArea {
 public:
  CDBUpdate_Rewe() : CDBUpdateArea("CDBUpdate_Rewe") {}
  const com::MemberTable& members() const override;
};

}  // namespace dbpatch
