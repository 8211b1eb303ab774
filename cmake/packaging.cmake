# What is installed, and the packages made of it.
#
# Linux: the program in bin, its manual page in man1, README and LICENSE in
# the doc directory; packaged as a .deb. Windows: the .exe beside README and
# LICENSE, packaged as a .zip.
include(GNUInstallDirs)

if(WIN32)
  install(TARGETS deviation-rank RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
else()
  install(TARGETS deviation-rank RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES doc/deviation-rank.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME deviation-rank)
set(CPACK_PACKAGE_VENDOR "The deviation-rank developers")
set(CPACK_PACKAGE_CONTACT "The deviation-rank developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "the top percentage that a deviation score stands in, answered in Japanese")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

if(WIN32)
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
precision. The dialogue is in Japanese, in Shift-JIS bytes or, with --utf-8,
in UTF-8.]=])
  # The C++ runtime is linked into the program, so the dependencies that
  # dpkg-shlibdeps finds are the C library's alone.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
