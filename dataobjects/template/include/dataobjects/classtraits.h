#pragma once
// What sets one data class apart inside the template: its name, the program file it is compiled
// into, the generation of the template it follows and the form of its statement.
#include <cstdint>
#include <optional>
#include <string>

#include "dataobjects/errors.h"

namespace dataobjects {

enum class Generation {
  Older,  // no trace object; context lines "class.operation"
  Newer,  // trace object; context lines "file.class.operation"
};

enum class Assembly {
  Plain,    // "Select " ... " FROM " ... [" WHERE " C] [" ORDER BY " ...]
  Grouped,  // "SELECT " ... with the group filter, " GROUP BY " and " HAVING " C when grouped
};

struct ClassTraits {
  std::string className{};  // run-time type name, "OIStSchlClass"
  ProgramFile program{};    // the server the class is compiled into
  Generation generation = Generation::Newer;
  bool statementInOpenError = true;  // a failing gOpenSet adds the statement to the description
  Assembly assembly = Assembly::Plain;
  std::string statementEnd{};  // appended to every statement (";" where the class wants it)
  std::optional<int32_t>
      initialColBound{};  // set, then gInitRecord, at creation; none: unset buffer
  // Labels of the class's own handlers around its name tables; empty when it has none.
  std::string propertyGetLabel{};
  std::string propertyLetLabel{};
};

}  // namespace dataobjects
