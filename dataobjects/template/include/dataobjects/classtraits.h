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

  // The facts where a class differs from the defaults, for a class's one-line traits:
  //   DataObject(dataobjects::traitsOf("OIExampleClass", Generation::Older).withColBound(8))
  ClassTraits& withoutStatementInOpenError() {
    statementInOpenError = false;
    return *this;
  }
  ClassTraits& withAssembly(Assembly a) {
    assembly = a;
    return *this;
  }
  ClassTraits& withStatementEnd(std::string end) {
    statementEnd = std::move(end);
    return *this;
  }
  ClassTraits& withColBound(int32_t bound) {
    initialColBound = bound;
    return *this;
  }
  ClassTraits& withLabels(std::string get, std::string let) {
    propertyGetLabel = std::move(get);
    propertyLetLabel = std::move(let);
    return *this;
  }
};

#if defined(TALVEX_PROGRAM_FILE)
// The traits of a class of the server being compiled: its errors are stamped with that server's
// program file (the one way a class names it); the rest at the defaults. Internal linkage, as
// thisProgramFile.
static inline ClassTraits traitsOf(std::string className, Generation generation) {
  return ClassTraits{
      .className = std::move(className), .program = thisProgramFile(), .generation = generation};
}
#endif

}  // namespace dataobjects
