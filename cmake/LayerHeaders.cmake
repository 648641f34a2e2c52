# Every layer's headers are reached through an include root of its own in the build tree,
# <build>/include/<layer>, which holds only the link <layer> -> src/<layer>. A layer's target
# publishes its root, so a target sees the layers it links and no others: a layer that includes a
# header of one above it does not compile. Includes keep their spelling ("gfx/Bitmap.h").
function(tovanta_layer_headers target layer)
  set(root ${CMAKE_BINARY_DIR}/include/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
