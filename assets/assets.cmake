# The generated asset pack: lumeko-assetgen reads assets/manifest (and the content
# tables, the recipe files, the static files) and writes ${CMAKE_BINARY_DIR}/assets.
# A stamp file makes the pack build again only when one of those or the
# generator's own sources change; inside a run, unchanged rows are kept.

set(LUMEKO_ASSET_OUT ${CMAKE_BINARY_DIR}/assets)
set(LUMEKO_ASSET_STAMP ${CMAKE_BINARY_DIR}/assets.stamp)

# The generator draws thousands of pixels per picture: build it optimised even in
# debug trees, so the pack stays fast to make.
if(TARGET lumeko-assetgen)
  target_compile_options(lumeko-assetgen PRIVATE -O2)

  file(GLOB_RECURSE LUMEKO_ASSET_INPUTS CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/assets/manifest
    ${CMAKE_SOURCE_DIR}/assets/content.json
    ${CMAKE_SOURCE_DIR}/assets/recipes/*
    ${CMAKE_SOURCE_DIR}/assets/static/*)
  file(GLOB LUMEKO_ASSETGEN_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tools/assetgen/*.cpp
    ${CMAKE_SOURCE_DIR}/tools/assetgen/*.hpp
    ${CMAKE_SOURCE_DIR}/src/framework/trace_points.cpp)

  # Depends on the generator's sources, not its binary: the binary is relinked
  # whenever the app library changes, which does not change the pack.
  add_custom_command(
    OUTPUT ${LUMEKO_ASSET_STAMP}
    COMMAND $<TARGET_FILE:lumeko-assetgen> --assets ${CMAKE_SOURCE_DIR}/assets --out ${LUMEKO_ASSET_OUT}
    COMMAND ${CMAKE_COMMAND} -E touch ${LUMEKO_ASSET_STAMP}
    DEPENDS ${LUMEKO_ASSET_INPUTS} ${LUMEKO_ASSETGEN_SOURCES}
    COMMENT "Generating the asset pack in ${LUMEKO_ASSET_OUT}"
    VERBATIM)
  add_custom_target(lumeko_assets ALL DEPENDS ${LUMEKO_ASSET_STAMP})
  add_dependencies(lumeko_assets lumeko-assetgen)
endif()
