# Embeds files byte for byte as named resources of one type, in a generated C++ source that
# defines dbpatch::embeddedResources(). A resource is named after its file without extension.
#
#   dbpatch_embed_resources(<output.cpp> TYPE <type> FILES <file>...)
# adds the rule that writes <output.cpp>; add that file to the sources of the program file.
# The same file runs in script mode (cmake -P) to do the writing.

if(CMAKE_SCRIPT_MODE_FILE)
  set(content "// Generated from the embedded resource files; do not edit.\n#include \"resources.h\"\n\n")
  string(APPEND content "#include <iterator>\n\nnamespace dbpatch {\nnamespace {\n")
  string(REPLACE "|" ";" FILES "${FILES}")
  set(entries "")
  set(index 0)
  foreach(file IN LISTS FILES)
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # A trailing zero keeps an empty file a valid array; it is not part of the resource.
    string(APPEND content "const unsigned char r${index}[] = {${bytes}0};\n")
    get_filename_component(name "${file}" NAME_WE)
    string(APPEND entries "    {\"${TYPE}\", \"${name}\", r${index}, ${size}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND content "const EmbeddedResource kResources[] = {\n${entries}    {nullptr, nullptr, nullptr, 0},\n};\n")
  string(APPEND content "}  // namespace\n\n")
  string(APPEND content "std::span<const EmbeddedResource> embeddedResources() {\n")
  string(APPEND content "  return {kResources, std::size(kResources) - 1};\n}\n\n}  // namespace dbpatch\n")
  file(WRITE "${OUTPUT}.tmp" "${content}")
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.tmp")
  return()
endif()

set(DBPATCH_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(dbpatch_embed_resources output)
  cmake_parse_arguments(E "" "TYPE" "FILES" ${ARGN})
  # The list travels as one argument, its items separated by "|".
  string(REPLACE ";" "|" files "${E_FILES}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DTYPE=${E_TYPE} "-DFILES=${files}" -P ${DBPATCH_EMBED_SCRIPT}
    DEPENDS ${E_FILES} ${DBPATCH_EMBED_SCRIPT}
    COMMENT "Embedding resources into ${output}"
    VERBATIM)
endfunction()
