#pragma once
// Runs a change in one transaction of the T-SQL layer: all of it or nothing.
#include "tsql/database.h"

namespace updatehost {

template <class Change>
void inTransaction(tsql::Database& db, Change&& change) {
  db.beginTransaction();
  try {
    change();
    db.commit();
  } catch (...) {
    db.rollback();
    throw;
  }
}

}  // namespace updatehost
