#pragma once
#include "com/variant.h"

namespace rowsetcore {

// The settings array of this dialect (indexes in rowsetcore/recordset.h, namespace dbinfo).
com::Variant databaseSettings();

}  // namespace rowsetcore
