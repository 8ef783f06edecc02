# The tests, built into a few executables instead of one per file: linking the
# whole app into every file's own program cost most of the build's time and
# disk. Each test file goes to the first group below whose pattern matches it,
# so a new file lands in a group without an edit here; a file no pattern
# names goes to its folder's last group. ctest still runs every test case on
# its own (gtest_discover_tests), so one case's state never reaches another.
# An executable's files compile together, eight to a unit (LUMEKO_UNITY_TESTS):
# the app's headers and what they instantiate, most of a test file's cost,
# are then compiled once for eight files. So the names in a test file's
# unnamed namespace must differ from those of the other files of its
# executable: a table of cases is named for its family (kRisingCases), and a
# helper that two files share lives once in fixtures/ or in the group's kit.

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
# Debian's cpp-httplib is a compiled library; tests start loopback servers with it.
find_library(LUMEKO_HTTPLIB cpp-httplib)

set(LUMEKO_TEST_CLAIMED "")
# What every test executable is compiled with. Test code compiles for speed:
# unoptimised even in an optimised tree (the app's libraries it exercises
# keep their optimisation), with what nearly every test file includes
# precompiled once, by a small library of its own that the test executables
# share (it waits for nothing: a test executable waits for the asset pack).
# Only outside headers, not the app's, so a test file still includes what it
# uses of the app. (The app's libraries are not precompiled: gcc 12 then
# reports the standard library's own false array-bounds warnings, which its
# headers otherwise silence.)
add_library(lumeko_test_flags INTERFACE)
target_compile_options(lumeko_test_flags INTERFACE ${LUMEKO_WARNINGS}
  $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O0>)
target_compile_definitions(lumeko_test_flags INTERFACE
  LUMEKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  LUMEKO_BINARY_DIR="${CMAKE_BINARY_DIR}"
  LUMEKO_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
target_link_libraries(lumeko_test_flags INTERFACE GTest::gtest GTest::gmock GTest::gtest_main
  nlohmann_json::nlohmann_json)
if(LUMEKO_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/test_pch.cpp CONTENT "// the tests' precompiled headers\n")
  add_library(lumeko_test_pch OBJECT ${CMAKE_BINARY_DIR}/test_pch.cpp)
  target_link_libraries(lumeko_test_pch PRIVATE lumeko_test_flags)
  target_precompile_headers(lumeko_test_pch PRIVATE <gtest/gtest.h> <nlohmann/json.hpp>
    <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
    <optional> <set> <string> <string_view> <unordered_map> <utility> <vector>)
endif()

# The long runs (gtest filters), started first, the longest of all before
# them, so that a parallel ctest does not end on a long run begun last: ctest
# learns the tests' costs only from a first run, and a fresh build has none.
set(LUMEKO_LONGEST_TESTS "Platforms/Monkey.*:WrongAnswerSweep.*")
set(LUMEKO_SLOW_TESTS "MonkeyLog.*:Soak.*:SoakFixture.*:PowerLoss.*:RunnerTest.*:*Shots.*:*Category.Shot*:LoadingTest.*:RenderChangedAreas.*")

# lumeko_test_group(NAME LINK <libraries> PATTERNS <globs relative to tests/>
#                   [SOURCES <tool sources the tests exercise>])
function(lumeko_test_group name)
  cmake_parse_arguments(G "" "" "LINK;PATTERNS;SOURCES" ${ARGN})
  set(sources)
  foreach(pattern ${G_PATTERNS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${pattern})
    list(SORT found)
    foreach(src ${found})
      if(NOT src IN_LIST LUMEKO_TEST_CLAIMED AND NOT src IN_LIST sources)
        list(APPEND sources ${src})
      endif()
    endforeach()
  endforeach()
  set(claimed ${LUMEKO_TEST_CLAIMED} ${sources})
  set(LUMEKO_TEST_CLAIMED ${claimed} PARENT_SCOPE)
  if(NOT sources)
    return()
  endif()
  set(target tests_${name})
  add_executable(${target} ${sources})
  foreach(src ${G_SOURCES})
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/${src})
  endforeach()
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fixtures/quiet_audio.cpp)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/fixtures/quiet_audio.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  if(LUMEKO_PCH)
    target_precompile_headers(${target} REUSE_FROM lumeko_test_pch)
  endif()
  if(LUMEKO_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(${target} PRIVATE ${G_LINK} lumeko_test_flags
    SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
    CURL::libcurl Threads::Threads)
  if(LUMEKO_HTTPLIB)
    target_link_libraries(${target} PRIVATE ${LUMEKO_HTTPLIB})
  endif()
  # One variable only: the discovery passes a test the first of a list and
  # turns the rest into stray properties. The silent audio driver is set by
  # the tests themselves (fixtures/quiet_audio.cpp) and the asset folder is
  # compiled in (LUMEKO_ASSET_DIR above).
  set(environment "SDL_VIDEODRIVER=offscreen")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 TEST_FILTER "${LUMEKO_LONGEST_TESTS}"
    PROPERTIES ENVIRONMENT "${environment}" COST 2000)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 TEST_FILTER "${LUMEKO_SLOW_TESTS}"
    PROPERTIES ENVIRONMENT "${environment}" COST 1000)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120
    TEST_FILTER "-${LUMEKO_LONGEST_TESTS}:${LUMEKO_SLOW_TESTS}"
    PROPERTIES ENVIRONMENT "${environment}")
  # The tests read the asset pack when they run, so only the link waits for
  # it: the test files compile while the pack is generated.
  if(TARGET lumeko_assets)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${LUMEKO_ASSET_STAMP})
  endif()
endfunction()

# Unit tests: the engine's, then the rest.
# The engine's link the engine alone, so they cannot reach above it either.
lumeko_test_group(engine_units LINK lumeko_engine PATTERNS unit/platform/*_test.cpp
  SOURCES tools/headless/demo_stage.cpp)
# A library for the leak check's tests to open at run time.
add_library(lumeko_test_thread_local_module MODULE
  ${CMAKE_SOURCE_DIR}/tests/fixtures/thread_local_module.cpp)
add_dependencies(tests_engine_units lumeko_test_thread_local_module)
target_compile_definitions(tests_engine_units PRIVATE
  LUMEKO_THREAD_LOCAL_MODULE="$<TARGET_FILE:lumeko_test_thread_local_module>")
lumeko_test_group(framework_units LINK lumeko_app PATTERNS unit/*_test.cpp unit/*/*_test.cpp
  SOURCES tools/assetgen/manifest.cpp tools/soundcheck/sound_check.cpp)

# Whole-app scenarios: a few categories to an executable, then the shell's
# screens, then the runs over the whole app (and whatever no pattern names).
lumeko_test_group(letters LINK lumeko_app PATTERNS app/letters_*_test.cpp)
lumeko_test_group(shapes_verbs LINK lumeko_app
  PATTERNS app/shapes_*_test.cpp app/verbs_*_test.cpp)
lumeko_test_group(numbers_counting LINK lumeko_app
  PATTERNS app/numbers_*_test.cpp app/counting_*_test.cpp)
lumeko_test_group(memory_positions_body_puzzles LINK lumeko_app
  PATTERNS app/memory_*_test.cpp app/positions_*_test.cpp app/body_*_test.cpp
           app/puzzles*_test.cpp)
lumeko_test_group(shell LINK lumeko_app
  PATTERNS app/menu*_test.cpp app/settings*_test.cpp app/select_*_test.cpp
           app/setup_*_test.cpp app/parental_*_test.cpp app/sticker_*_test.cpp
           app/tv_*_test.cpp app/more_apps*_test.cpp app/newapp*_test.cpp
           app/social_*_test.cpp)
lumeko_test_group(app_runs LINK lumeko_app PATTERNS app/*_test.cpp
  SOURCES tools/soundcheck/sound_check.cpp)
