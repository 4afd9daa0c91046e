# The libraries quenlay-check reads and writes spreadsheet workbooks (.xlsx)
# with: libxlsxwriter writes them, minizip and expat read them, zlib under
# both. On Debian they are libxlsxwriter-dev, libminizip-dev, libexpat1-dev
# and zlib1g-dev; for Windows, tools/build-windows-libs.sh builds them from
# Debian's source packages as static libraries, and the MinGW-w64 toolchain
# (cmake/mingw-w64-x86_64.cmake) searches its folder first.
#
# Defines the interface target quenlay_workbook_libs. Without the libraries,
# configuring fails unless QUENLAY_WORKBOOKS is OFF, which builds the checker
# without workbook support.

if(TARGET quenlay_workbook_libs)
  return()
endif()

find_path(QUENLAY_XLSXWRITER_INCLUDE xlsxwriter.h)
find_library(QUENLAY_XLSXWRITER_LIBRARY xlsxwriter)
find_path(QUENLAY_MINIZIP_INCLUDE unzip.h PATH_SUFFIXES minizip)
find_library(QUENLAY_MINIZIP_LIBRARY minizip)
find_path(QUENLAY_EXPAT_INCLUDE expat.h)
find_library(QUENLAY_EXPAT_LIBRARY NAMES expat libexpat)
# The MinGW-w64 build links every library statically (no DLL beside the
# programs), zlib too when an import library would also be found.
if(MINGW)
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB)

set(quenlay_workbook_missing)
foreach(variable QUENLAY_XLSXWRITER_INCLUDE QUENLAY_XLSXWRITER_LIBRARY QUENLAY_MINIZIP_INCLUDE
                 QUENLAY_MINIZIP_LIBRARY QUENLAY_EXPAT_INCLUDE QUENLAY_EXPAT_LIBRARY)
  if(NOT ${variable})
    list(APPEND quenlay_workbook_missing ${variable})
  endif()
endforeach()
if(NOT ZLIB_FOUND)
  list(APPEND quenlay_workbook_missing zlib)
endif()
if(quenlay_workbook_missing)
  message(FATAL_ERROR "quenlay-check's workbook support needs libxlsxwriter, minizip, expat and zlib "
                      "(Debian: libxlsxwriter-dev libminizip-dev libexpat1-dev zlib1g-dev; for Windows: "
                      "tools/build-windows-libs.sh); not found: ${quenlay_workbook_missing}. "
                      "-DQUENLAY_WORKBOOKS=OFF builds the checker without it.")
endif()

add_library(quenlay_workbook_libs INTERFACE)
target_include_directories(quenlay_workbook_libs SYSTEM INTERFACE ${QUENLAY_XLSXWRITER_INCLUDE}
                           ${QUENLAY_MINIZIP_INCLUDE} ${QUENLAY_EXPAT_INCLUDE})
target_link_libraries(quenlay_workbook_libs INTERFACE ${QUENLAY_XLSXWRITER_LIBRARY} ${QUENLAY_MINIZIP_LIBRARY}
                      ${QUENLAY_EXPAT_LIBRARY} ZLIB::ZLIB)
# A static expat on Windows: its header must not declare the functions as
# imported from a DLL. MinGW-w64 names a static library lib*.a, an import
# library lib*.dll.a.
if(WIN32 AND QUENLAY_EXPAT_LIBRARY MATCHES "\\.a$" AND NOT QUENLAY_EXPAT_LIBRARY MATCHES "\\.dll\\.a$")
  target_compile_definitions(quenlay_workbook_libs INTERFACE XML_STATIC)
endif()
