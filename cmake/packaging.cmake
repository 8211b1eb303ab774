# What is installed, and the packages made of it.
#
# Linux: the program in bin, its manual page (compressed) in man1, and in the
# doc directory README.md, LICENSE, the machine-readable copyright file and
# the compressed changelog that Debian's policy asks for; packaged as a .deb.
# Windows: the .exe beside README.txt and LICENSE.txt, with CR LF line ends,
# packaged as a .zip. The web page: its files and LICENSE, as a .zip.
include(GNUInstallDirs)

if(EMSCRIPTEN)
  install(FILES ${PROJECT_BINARY_DIR}/web/index.html ${PROJECT_BINARY_DIR}/web/app.js
    ${PROJECT_BINARY_DIR}/web/style.css ${PROJECT_BINARY_DIR}/web/deviation-rank.js LICENSE
    DESTINATION .)
elseif(WIN32)
  configure_file(doc/README-windows.txt README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS deviation-rank RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
else()
  # gzip -9n: the best compression, and no name or time stamp in the file, so
  # that the same sources give the same package.
  find_program(GZIP gzip REQUIRED)
  set(compressed)
  foreach(document doc/deviation-rank.1 doc/changelog)
    get_filename_component(name ${document} NAME)
    set(copy ${PROJECT_BINARY_DIR}/compressed/${name})
    add_custom_command(OUTPUT ${copy}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${document} ${copy}
      COMMAND ${GZIP} -9nf ${copy}
      DEPENDS ${PROJECT_SOURCE_DIR}/${document} VERBATIM)
    list(APPEND compressed ${copy}.gz)
  endforeach()
  add_custom_target(compressed_documents ALL DEPENDS ${compressed})
  install(TARGETS deviation-rank RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/compressed/deviation-rank.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md LICENSE doc/copyright ${PROJECT_BINARY_DIR}/compressed/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The package's maintainer, with an address; set it when packaging.
set(DEVIATION_RANK_MAINTAINER "The deviation-rank developers <deviation-rank@example.org>"
  CACHE STRING "The Maintainer of the packages: a name and an e-mail address")

set(CPACK_PACKAGE_NAME deviation-rank)
set(CPACK_PACKAGE_VENDOR "The deviation-rank developers")
set(CPACK_PACKAGE_CONTACT "${DEVIATION_RANK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "top percentage of a deviation score (hensachi), answered in Japanese")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

if(EMSCRIPTEN)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME web)
elseif(WIN32)
  set(CPACK_GENERATOR ZIP)
  # Both Windows builds would otherwise be named "Windows".
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_SYSTEM_NAME win64)
  else()
    set(CPACK_SYSTEM_NAME win32)
  endif()
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
A deviation score (a normal score rescaled to mean 50 and standard deviation
10) is answered with the percentage of the population that scores higher, as
the trapezoid-rule integral of the normal density at 80-bit extended
precision, exactly as the classic console program answers it. The dialogue
is in Japanese: UTF-8 on a UTF-8 terminal, Shift-JIS in files and pipes.]=])
  # The C++ runtime is linked into the program, so the dependencies that
  # dpkg-shlibdeps finds are the C library's alone.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
