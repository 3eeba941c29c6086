#pragma once
// The office-organisation and accounting areas on a fresh demo database at 21.01, with the
// update host's real services.
#include "area_fixture.h"

namespace dbpatch::testing {

using KOrgAreaTest = AreaOnDemoDatabase<CDBUpdate_KOrg>;
using ReweAreaTest = AreaOnDemoDatabase<CDBUpdate_Rewe>;

}  // namespace dbpatch::testing
