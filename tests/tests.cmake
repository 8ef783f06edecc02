# The tests, built into a few executables instead of one per file: linking the
# whole app into every file's own program cost most of the build's time and
# disk. Each test file goes to the first group below whose pattern matches it,
# so a new file lands in a group without an edit here; a file no pattern
# names goes to its folder's last group. ctest still runs every test case on
# its own (gtest_discover_tests), so one case's state never reaches another.

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
# Debian's cpp-httplib is a compiled library; tests start loopback servers with it.
find_library(LUMEKO_HTTPLIB cpp-httplib)

set(LUMEKO_TEST_CLAIMED "")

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
  target_compile_options(${target} PRIVATE ${LUMEKO_WARNINGS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(${target} PRIVATE ${G_LINK} GTest::gtest GTest::gmock GTest::gtest_main
    SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
    CURL::libcurl Threads::Threads)
  if(LUMEKO_HTTPLIB)
    target_link_libraries(${target} PRIVATE ${LUMEKO_HTTPLIB})
  endif()
  target_compile_definitions(${target} PRIVATE
    LUMEKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    LUMEKO_BINARY_DIR="${CMAKE_BINARY_DIR}"
    LUMEKO_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LUMEKO_ASSET_DIR=${CMAKE_BINARY_DIR}/assets")
  if(TARGET lumeko_assets)
    add_dependencies(${target} lumeko_assets)
  endif()
endfunction()

# Unit tests: the engine's, then the rest.
# The engine's link the engine alone, so they cannot reach above it either.
lumeko_test_group(engine_units LINK lumeko_engine PATTERNS unit/platform/*_test.cpp
  SOURCES tools/headless/demo_stage.cpp)
lumeko_test_group(framework_units LINK lumeko_app PATTERNS unit/*_test.cpp unit/*/*_test.cpp
  SOURCES tools/assetgen/manifest.cpp)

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
lumeko_test_group(app_runs LINK lumeko_app PATTERNS app/*_test.cpp)
