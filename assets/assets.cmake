# The generated asset pack: lumeko-assetgen reads assets/manifest (and the content
# tables, the recipe files, the static files) and writes ${CMAKE_BINARY_DIR}/assets.
# Inside a run, unchanged rows are kept.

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
  # The pack is made as the last step of linking the generator, so the build
  # makes it as soon as the generator is linked, ahead of the lessons' and the
  # tests' compiles: ninja starts the ready steps in the order its build file
  # declares them, and it declares a custom command's steps after every
  # compile. A changed input relinks the generator (LINK_DEPENDS), so the pack
  # follows its inputs; a run that finds nothing changed takes a fraction of a
  # second. The stamp tells the steps that wait for the pack (the tests' links).
  set_property(TARGET lumeko-assetgen APPEND PROPERTY LINK_DEPENDS ${LUMEKO_ASSET_INPUTS})
  add_custom_command(TARGET lumeko-assetgen POST_BUILD
    COMMAND $<TARGET_FILE:lumeko-assetgen> --assets ${CMAKE_SOURCE_DIR}/assets --out ${LUMEKO_ASSET_OUT}
    COMMAND ${CMAKE_COMMAND} -E touch ${LUMEKO_ASSET_STAMP}
    BYPRODUCTS ${LUMEKO_ASSET_STAMP}
    COMMENT "Generating the asset pack in ${LUMEKO_ASSET_OUT}"
    VERBATIM)
  add_custom_target(lumeko_assets ALL DEPENDS lumeko-assetgen)
endif()
