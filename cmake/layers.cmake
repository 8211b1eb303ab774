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
  set_property(GLOBAL APPEND PROPERTY DEVIATION_RANK_LAYERS ${target})
endfunction()

# layers_of(<out-var> <target>...): the layers the targets are or link,
# directly or through others, in the order add_layer made them (bottom-up),
# so that a list of layers is never written out by hand.
function(layers_of out)
  get_property(all GLOBAL PROPERTY DEVIATION_RANK_LAYERS)
  set(found)
  set(pending ${ARGN})
  list(LENGTH pending left)
  while(left GREATER 0)
    list(POP_FRONT pending target)
    list(LENGTH pending left)
    if(NOT target IN_LIST all OR target IN_LIST found)
      continue()
    endif()
    list(APPEND found ${target})
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface_links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link IN_LIST all)
        list(APPEND pending ${link})
      endif()
    endforeach()
    list(LENGTH pending left)
  endwhile()
  set(ordered)
  foreach(layer IN LISTS all)
    if(layer IN_LIST found)
      list(APPEND ordered ${layer})
    endif()
  endforeach()
  set(${out} ${ordered} PARENT_SCOPE)
endfunction()
