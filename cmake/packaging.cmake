# What is installed, and the packages made of it.
#
# Linux: the program in bin, its manual page (compressed) in man1, and in the
# doc directory README.md, LICENSE, the machine-readable copyright file and
# the compressed changelog that Debian's policy asks for; packaged as a .deb.
# Beside it the programming interface (cmake/library.cmake) in two packages
# of its own, as Debian names them: the shared library in libdeviation-rank1,
# and the header, the static library, the link and the pkg-config and CMake
# files in libdeviation-rank-dev, each with its copyright and changelog.
# Windows: the .exe beside README.txt, LICENSE.txt and THIRD-PARTY.txt (the
# licences of the zlib and expat compiled into it), with CR LF line ends,
# packaged as a .zip. The web page: its files, LICENSE and THIRD-PARTY.txt,
# as a .zip.
include(GNUInstallDirs)

if(EMSCRIPTEN)
  # The page's folder as the build lays it: its files and the module.
  install(DIRECTORY ${PROJECT_BINARY_DIR}/web/ DESTINATION .)
  install(FILES LICENSE DESTINATION .)
  if(DEVIATION_RANK_THIRD_PARTY_WORKBOOK)
    install(FILES ${PROJECT_BINARY_DIR}/THIRD-PARTY.txt DESTINATION .)
  endif()
elseif(WIN32)
  configure_file(doc/README-windows.txt README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS deviation-rank RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
  if(DEVIATION_RANK_THIRD_PARTY_WORKBOOK)
    configure_file(${PROJECT_BINARY_DIR}/THIRD-PARTY.txt ${PROJECT_BINARY_DIR}/windows/THIRD-PARTY.txt
      @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${PROJECT_BINARY_DIR}/windows/THIRD-PARTY.txt DESTINATION .)
  endif()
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
  install(TARGETS deviation-rank RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/compressed/deviation-rank.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
  install(FILES README.md LICENSE doc/copyright ${PROJECT_BINARY_DIR}/compressed/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT program)
  set(library_package libdeviation-rank${PROJECT_VERSION_MAJOR})
  set(library_components library development)
  set(library_packages ${library_package} libdeviation-rank-dev)
  if(DEVIATION_RANK_LIBRARY)
    foreach(component package IN ZIP_LISTS library_components library_packages)
      install(FILES doc/copyright ${PROJECT_BINARY_DIR}/compressed/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
    endforeach()
  endif()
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
  # Each package's description opens with its own synopsis: the summary
  # would otherwise be put in front of every one.
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
  set(CPACK_DEBIAN_PROGRAM_DESCRIPTION [=[top percentage of a deviation score (hensachi), answered in Japanese
A deviation score (a normal score rescaled to mean 50 and standard deviation
10) is answered with the percentage of the population that scores higher, as
the trapezoid-rule integral of the normal density at 80-bit extended
precision, exactly as the classic console program answers it. The dialogue
is in Japanese: UTF-8 on a UTF-8 terminal, Shift-JIS in files and pipes.]=])
  # The C++ runtime is linked into the program, so the dependencies that
  # dpkg-shlibdeps finds are the C library's alone; the shared library's
  # are the C and C++ runtimes'.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL program)
  if(DEVIATION_RANK_LIBRARY)
    list(APPEND CPACK_COMPONENTS_ALL library development)
  endif()
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME deviation-rank)
  set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${library_package})
  set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)  # the library's shlibs file
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb-ldconfig-trigger.cmake)
  set(CPACK_DEBIAN_LIBRARY_DESCRIPTION [=[hensachi's classic answer as a C library
The classic answer of a deviation score (hensachi), and a whole class's
hensachi, ranks and answers from its table of scores, as the deviation-rank
program gives them, for C and C++ programs: typed values in and out, and
status codes for errors.]=])
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libdeviation-rank-dev)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${library_package} (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION [=[hensachi's classic answer as a C library (development files)
The header deviation_rank.h, the static library, and the pkg-config and
CMake package files for building programs with libdeviation-rank, which
gives the classic answer of a deviation score (hensachi), and a class's
hensachi, ranks and answers.]=])
endif()

include(CPack)
