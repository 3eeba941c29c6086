# Writes the scripts listed in SCRIPTS ("|"-separated paths relative to SOURCE_DIR) into OUTPUT as raw string
# literals, in the given order.
set(delimiter "tvxsql")
set(body "")
string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
foreach(script IN LISTS SCRIPTS)
  file(READ ${SOURCE_DIR}/${script} text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${script} contains the raw-string delimiter )${delimiter}\"")
  endif()
  string(APPEND body "    {\"${script}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from the *.sql files of schema/ by embed_scripts.cmake; do not edit.
#include \"schema_scripts.h\"

namespace schema::detail {
const std::vector<EmbeddedScript>& embeddedScripts() {
  static const std::vector<EmbeddedScript> scripts = {
${body}  };
  return scripts;
}
}  // namespace schema::detail
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
