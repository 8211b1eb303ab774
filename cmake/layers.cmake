# Layers whose order the build enforces.
#
# add_layer(<target> <folder> <sources>...) makes a static library of the
# folder src/<folder> whose headers only its dependents can include: the
# folder's headers are linked (copied where links cannot be made) into an
# include root of the target's own, build/layers/<target>/<folder>/, and that
# root is the target's one public include directory. A source that includes
# a header of a layer it does not link therefore fails to compile, the
# numeric core including platform/platform.h as much as a fuzzer including a
# header its target does not link.
function(add_layer target folder)
  add_library(${target} STATIC ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC COPY_ON_ERROR)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
