# The programming interface as an installed library: libdeviation-rank.so.1
# and libdeviation-rank.a, made of the layers' objects, with deviation_rank.h,
# a pkg-config file and a CMake package configuration. The shared library
# exports the functions of the header alone (src/interface/exports.map).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

layers_of(library_layers deviation_rank_interface)
set(library_objects)
foreach(layer IN LISTS library_layers)
  list(APPEND library_objects $<TARGET_OBJECTS:${layer}>)
endforeach()

set(interface_header ${PROJECT_SOURCE_DIR}/src/interface/deviation_rank.h)
add_library(deviation-rank-shared SHARED ${library_objects})
add_library(deviation-rank-static STATIC ${library_objects})
set_target_properties(deviation-rank-shared PROPERTIES
  OUTPUT_NAME deviation-rank EXPORT_NAME deviation-rank
  VERSION ${DEVIATION_RANK_VERSION_3} SOVERSION ${PROJECT_VERSION_MAJOR}
  LINKER_LANGUAGE CXX PUBLIC_HEADER ${interface_header})
target_link_options(deviation-rank-shared PRIVATE
  -Wl,--version-script=${PROJECT_SOURCE_DIR}/src/interface/exports.map -Wl,--no-undefined)
set(workbook_link_flags ${DEVIATION_RANK_WORKBOOK_LIBRARIES})
list(TRANSFORM workbook_link_flags PREPEND -l)
list(JOIN workbook_link_flags " " WORKBOOK_LINK_FLAGS)
# The workbook's libraries, by name: linked into the shared library, and
# linked by the static library's users.
target_link_libraries(deviation-rank-shared PRIVATE ${DEVIATION_RANK_WORKBOOK_LIBRARIES})
target_link_libraries(deviation-rank-static INTERFACE ${DEVIATION_RANK_WORKBOOK_LIBRARIES})
set_property(TARGET deviation-rank-shared APPEND PROPERTY
  LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/interface/exports.map)
set_target_properties(deviation-rank-static PROPERTIES
  OUTPUT_NAME deviation-rank EXPORT_NAME deviation-rank-static LINKER_LANGUAGE CXX)
foreach(library deviation-rank-shared deviation-rank-static)
  target_include_directories(${library} INTERFACE
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src/interface>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()

install(TARGETS deviation-rank-shared EXPORT deviation-rank-targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(TARGETS deviation-rank-static EXPORT deviation-rank-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/deviation-rank)
install(EXPORT deviation-rank-targets NAMESPACE deviation-rank:: DESTINATION ${cmake_dir}
  COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/deviation-rank-config.cmake.in
  ${PROJECT_BINARY_DIR}/deviation-rank-config.cmake INSTALL_DESTINATION ${cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/deviation-rank-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/deviation-rank-config.cmake
  ${PROJECT_BINARY_DIR}/deviation-rank-config-version.cmake
  DESTINATION ${cmake_dir} COMPONENT development)
# The .pc file finds the prefix from its own place, wherever it is installed.
file(RELATIVE_PATH pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/deviation-rank.pc.in
  ${PROJECT_BINARY_DIR}/deviation-rank.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/deviation-rank.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
