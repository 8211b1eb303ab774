# Installs the build at BINARY_DIR into a fresh folder and checks that
# exactly the EXPECTED files (a ;-list of paths under the prefix) arrive.
#   cmake -DBINARY_DIR=... -DPREFIX=... -DEXPECTED=... -P check-install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
list(SORT EXPECTED)
if(NOT installed STREQUAL EXPECTED)
  message(FATAL_ERROR "installed: ${installed}\nexpected:  ${EXPECTED}")
endif()
message(STATUS "installed exactly: ${installed}")
