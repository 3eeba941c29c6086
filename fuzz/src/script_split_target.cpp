// Fuzz target of the update module's script splitting: the input as a script through the script
// runner in its counting pass (statements collected, none run), and each of its lines through
// the line rules. A failed dbo check is the runner's answer to a bad script.
#include <string>

#include "com/error.h"
#include "fuzz_targets.h"
#include "resources.h"
#include "script_lines.h"
#include "script_runner.h"

// Every program that links the update module's core brings its own resource table; the
// splitting runs no embedded script, so this program's table is empty.
std::span<const dbpatch::EmbeddedResource> dbpatch::embeddedResources() { return {}; }

namespace fuzz {

void scriptSplit(std::string_view input) {
  dbpatch::CScriptRunner runner;
  runner.pbSaveStatementsInCollection(true);
  std::string message;
  const bool passed = runner.gbStart(std::string(input), true, message);
  require(passed == message.empty(), "the dbo check's outcome and its message disagree");

  if (const auto* statements = runner.poStatementsCollection()) {
    size_t total = 0;
    for (const std::string& s : *statements) {
      require(!s.empty(), "an empty statement was collected");
      total += s.size();
    }
    // Statements are lines of the script with their line ends; tabs and non-breaking spaces
    // become one blank each, nothing grows.
    require(total <= input.size(), "the statements hold more than the script");
    // No database is attached: running a collected statement reports the failure as a message.
    std::string error;
    runner.gbStartSingleScriptFromCollection(1, error);
    require(!error.empty(), "a collected statement ran without a database");
  }

  size_t start = 0;
  while (start <= input.size()) {
    const size_t end = std::min(input.find("\r\n", start), input.size());
    const std::string line = dbpatch::blanksForTabs(input.substr(start, end - start));
    dbpatch::isCommentStart(line);
    dbpatch::isCommentEnd(line);
    dbpatch::isGoLine(line);
    dbpatch::dboCheckMessage(line);
    start = end + 2;
  }
}

}  // namespace fuzz
