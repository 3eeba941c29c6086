#pragma once
// The System area on a fresh demo database at 21.01, with the update host's real services.
#include "area_fixture.h"

namespace dbpatch::testing {

using SystemAreaTest = AreaOnDemoDatabase<CDBUpdate_System>;

}  // namespace dbpatch::testing
