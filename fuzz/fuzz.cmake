# libFuzzer targets, one per loader of outside data: fuzz/<name>_fuzz.cpp ->
# fuzz_<name>. Configure with clang and the fuzzer instrumentation on the
# whole build (tools/fuzz.sh does this):
#   CC=clang-16 CXX=clang++-16 cmake -B build-fuzz -DLUMEKO_FUZZ=ON \
#     -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "LUMEKO_FUZZ needs clang 16 (CC=clang-16 CXX=clang++-16)")
endif()
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
foreach(src ${fuzz_sources})
  get_filename_component(name ${src} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${name})
  add_executable(fuzz_${name} ${src})
  target_compile_options(fuzz_${name} PRIVATE ${LUMEKO_WARNINGS})
  target_link_libraries(fuzz_${name} PRIVATE lumeko_app)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endforeach()
# The app's code is held to gcc's warnings; a warning only clang gives must
# not stop the fuzz build (the fuzz targets themselves keep -Werror).
foreach(layer engine framework shell lessons boot)
  target_compile_options(lumeko_${layer} PRIVATE -Wno-error)
endforeach()
