# talvex_add_server(NAME SOURCES... [VERSION x.y.z] [LIBS ...])
# A component server: a shared library named exactly NAME.so (no "lib" prefix), loaded at
# run time by the component registry. Its version stamp comes from VERSION, by default the
# project version of the folder that builds it.
function(talvex_add_server name)
  cmake_parse_arguments(S "" "VERSION" "SOURCES;LIBS" ${ARGN})
  if(NOT S_VERSION)
    set(S_VERSION ${PROJECT_VERSION})
  endif()
  string(REPLACE "." ";" parts ${S_VERSION})
  # "21.2" stamps as 21.2.0: missing parts count as 0.
  list(APPEND parts 0 0)
  list(GET parts 0 major)
  list(GET parts 1 minor)
  list(GET parts 2 revision)
  add_library(${name} MODULE ${S_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  target_compile_definitions(${name} PRIVATE
    TALVEX_VERSION_MAJOR=${major} TALVEX_VERSION_MINOR=${minor} TALVEX_VERSION_REVISION=${revision}
    TALVEX_PROGRAM_FILE="${name}")
  target_link_libraries(${name} PRIVATE com ${S_LIBS})
  # Installed beside the component library, where the registry looks first. A server built for
  # tests (in a tests folder) stays in the build tree: an installed host loads every server it
  # finds, and an update host would run a test module on a real database.
  if(NOT CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests(/|$)")
    install(TARGETS ${name} LIBRARY DESTINATION lib)
  endif()
endfunction()

# talvex_add_test(NAME SOURCES... [LIBS ...])
function(talvex_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Each build tree has its own temporary folder, so that two suites running at once on one
  # machine (two build trees) never write the same files.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-tmp)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TALVEX_SERVER_PATH=${CMAKE_BINARY_DIR}/lib"
               ENVIRONMENT_MODIFICATION "TEST_TMPDIR=set:${CMAKE_BINARY_DIR}/test-tmp/")
endfunction()

# talvex_publish_interface(TARGET): TARGET is an interface that host programs build against:
# its headers (the calling folder's include/) are installed, and the target is part of the CMake
# package of an installed tree (see packaging/CMakeLists.txt).
function(talvex_publish_interface target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
  endif()
  target_include_directories(${target} ${scope}
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>)
  install(DIRECTORY include/ DESTINATION include COMPONENT headers)
  set_property(GLOBAL APPEND PROPERTY TALVEX_PUBLISHED_TARGETS ${target})
endfunction()

# talvex_add_service(NAME [LIBS ...]): a platform service in the calling folder. NAME_api is the
# interface its callers include (include/), published; the service itself is the component server NAME
# built from src/*.cpp once it has sources; tests/ is added when present.
function(talvex_add_service name)
  cmake_parse_arguments(S "" "" "LIBS" ${ARGN})
  add_library(${name}_api INTERFACE)
  talvex_publish_interface(${name}_api)
  target_link_libraries(${name}_api INTERFACE com)
  file(GLOB sources CONFIGURE_DEPENDS src/*.cpp)
  if(sources)
    talvex_add_server(${name} SOURCES ${sources} LIBS ${name}_api ${S_LIBS})
  endif()
  if(TALVEX_BUILD_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt)
    add_subdirectory(tests)
  endif()
endfunction()

# talvex_add_program_docs(PROGRAM): installs the manual page PROGRAM.1 of the calling folder
# (compressed, to share/man/man1) and its bash completion PROGRAM.bash-completion (to
# share/bash-completion/completions, under the program's name, where bash-completion loads it).
function(talvex_add_program_docs program)
  set(page ${CMAKE_CURRENT_SOURCE_DIR}/${program}.1)
  set(packed ${CMAKE_CURRENT_BINARY_DIR}/${program}.1.gz)
  add_custom_command(OUTPUT ${packed} COMMAND gzip -9 -n -c ${page} > ${packed} DEPENDS ${page}
                     COMMENT "Compressing the manual page ${program}.1")
  add_custom_target(${program}_manual ALL DEPENDS ${packed})
  install(FILES ${packed} DESTINATION share/man/man1)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/${program}.bash-completion
          DESTINATION share/bash-completion/completions RENAME ${program})
endfunction()
