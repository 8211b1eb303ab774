# Installs the build at BINARY_DIR into PREFIX and builds the C example
# against it (tools/check-library.sh).
#   cmake -DBINARY_DIR=... -DPREFIX=... -DSOURCE_DIR=... -P check-library.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${PREFIX}
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${SOURCE_DIR}/tools/check-library.sh ${PREFIX} COMMAND_ERROR_IS_FATAL ANY)
