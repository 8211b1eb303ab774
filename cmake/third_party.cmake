# zlib, its minizip and expat compiled from Debian's sources, for the builds
# whose toolchains have no package of them (Windows and the web page), so
# that every build reads and writes workbooks with the same code as the
# Linux ones. tools/fetch-third-party.sh puts the sources in
# build/third-party; without them the build recognises a workbook and
# refuses it (src/workbook/workbook_absent.cpp), and says so here.
#
# Made before the project's own warning flags are set, which are not theirs.
set(DEVIATION_RANK_THIRD_PARTY_DIR ${PROJECT_SOURCE_DIR}/build/third-party CACHE PATH
  "Debian's zlib and expat sources (tools/fetch-third-party.sh)")
file(GLOB zlib_source LIST_DIRECTORIES true ${DEVIATION_RANK_THIRD_PARTY_DIR}/zlib-*)
file(GLOB expat_source LIST_DIRECTORIES true ${DEVIATION_RANK_THIRD_PARTY_DIR}/expat-*/expat)
if(NOT zlib_source OR NOT expat_source)
  message(WARNING "zlib and expat sources not found in ${DEVIATION_RANK_THIRD_PARTY_DIR}: this "
                  "build will refuse workbooks; tools/fetch-third-party.sh brings them")
  return()
endif()
enable_language(C)

add_library(third_party_zlib STATIC)
foreach(file adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil)
  target_sources(third_party_zlib PRIVATE ${zlib_source}/${file}.c)
endforeach()
target_include_directories(third_party_zlib SYSTEM PUBLIC ${zlib_source})

# minizip with its 32-bit file functions: the archive is read and made in
# memory, never through them.
add_library(third_party_minizip STATIC ${zlib_source}/contrib/minizip/ioapi.c
  ${zlib_source}/contrib/minizip/unzip.c ${zlib_source}/contrib/minizip/zip.c)
target_include_directories(third_party_minizip SYSTEM PUBLIC ${zlib_source}/contrib/minizip)
target_compile_definitions(third_party_minizip PRIVATE IOAPI_NO_64)
target_link_libraries(third_party_minizip PUBLIC third_party_zlib)

# expat, its configuration header made from its own template as its CMake
# build makes it, XML_DTD and XML_NS defined as 1 beside it: entropy from rand_s on Windows and /dev/urandom (the
# browser's crypto) in the web page.
set(BYTEORDER 1234)
foreach(found HAVE_STDINT_H HAVE_STDLIB_H HAVE_STRING_H HAVE_INTTYPES_H HAVE_SYS_TYPES_H)
  set(${found} 1)
endforeach()
set(XML_CONTEXT_BYTES 1024)
set(PACKAGE_NAME expat)
if(EMSCRIPTEN)
  set(XML_DEV_URANDOM 1)
  set(HAVE_UNISTD_H 1)
endif()
configure_file(${expat_source}/expat_config.h.cmake
  ${PROJECT_BINARY_DIR}/third-party/expat/expat_config.h)
add_library(third_party_expat STATIC ${expat_source}/lib/xmlparse.c ${expat_source}/lib/xmlrole.c
  ${expat_source}/lib/xmltok.c)
target_include_directories(third_party_expat SYSTEM PUBLIC ${expat_source}/lib
  PRIVATE ${PROJECT_BINARY_DIR}/third-party/expat)
# As Debian's own build defines them (its patches test XML_DTD == 1).
target_compile_definitions(third_party_expat PUBLIC XML_STATIC XML_DTD=1 XML_NS=1)

foreach(library third_party_zlib third_party_minizip third_party_expat)
  set_target_properties(${library} PROPERTIES COMPILE_WARNING_AS_ERROR OFF
    POSITION_INDEPENDENT_CODE ON)
endforeach()
set(DEVIATION_RANK_THIRD_PARTY_WORKBOOK third_party_minizip third_party_expat third_party_zlib)

# Their licences, which go with every build they are compiled into.
file(READ ${zlib_source}/LICENSE zlib_license)
file(READ ${expat_source}/COPYING expat_license)
file(WRITE ${PROJECT_BINARY_DIR}/THIRD-PARTY.txt
  "This program contains zlib (with its contrib/minizip) and expat, compiled from\n"
  "Debian's sources. Their licences follow.\n\n"
  "== zlib and minizip ==\n\n${zlib_license}\n== expat ==\n\n${expat_license}")
