# Toolchain for 64-bit Windows with MinGW-w64 (Debian: mingw-w64), whose
# programs run under Wine (Debian: wine, wine64) while building and testing:
#
#   cmake --preset windows     (or -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
#
# CMAKE_CROSSCOMPILING_EMULATOR makes CMake run the built programs under Wine
# (through cmake/wine-run.sh): the table generator in the build, and every test
# in CTest. Wine keeps its own Windows folder (WINEPREFIX) inside the build
# folder, made when configuring.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(quenlay_mingw x86_64-w64-mingw32)
# The "posix" compilers have the whole C++ thread library; they need
# libwinpthread, linked in statically below like the C and C++ libraries,
# so that the programs run without any DLL beside them.
set(CMAKE_C_COMPILER ${quenlay_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${quenlay_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${quenlay_mingw}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Libraries and packages only from the target's folder, programs from the
# build machine. The workbook libraries of quenlay-check, which Debian has
# not for MinGW-w64, are searched first in the folder of
# tools/build-windows-libs.sh (static libraries built from Debian's sources):
# QUENLAY_WINDOWS_LIBS when set (cache or environment variable), else the
# folder the script names for the host's packages now, asked at every
# configure so that a newer package version finds its own build.
set(QUENLAY_WINDOWS_LIBS "$ENV{QUENLAY_WINDOWS_LIBS}" CACHE PATH
    "The workbook libraries for MinGW-w64 (empty: the folder tools/build-windows-libs.sh --path names)")
set(quenlay_windows_libs "${QUENLAY_WINDOWS_LIBS}")
get_property(quenlay_trying GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT quenlay_windows_libs AND NOT quenlay_trying)
  execute_process(
    COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../tools/build-windows-libs.sh" --path
    OUTPUT_VARIABLE quenlay_windows_libs OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
    RESULT_VARIABLE quenlay_windows_libs_status)
  if(NOT quenlay_windows_libs_status EQUAL 0)
    set(quenlay_windows_libs "")
  endif()
endif()
set(CMAKE_FIND_ROOT_PATH ${quenlay_windows_libs} /usr/${quenlay_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QUENLAY_WINE NAMES wine wine64 wine-stable)
find_program(QUENLAY_WINESERVER NAMES wineserver wineserver-stable)
if(NOT QUENLAY_WINE OR NOT QUENLAY_WINESERVER)
  message(FATAL_ERROR "Wine runs the Windows programs of this build; install it (Debian: wine wine64)")
endif()
# CMAKE_BINARY_DIR is the build folder here, or a scratch folder while CMake
# tries the compilers, which run nothing.
set(QUENLAY_WINEPREFIX "${CMAKE_BINARY_DIR}/wine" CACHE PATH "Wine's Windows folder for this build")
# QUENLAY_WINE_ENVIRONMENT, NAME=VALUE words set for every program, comes
# from a toolchain that loads this one (cmake/windows-qt.cmake: Qt's DLLs and
# fonts).
set(CMAKE_CROSSCOMPILING_EMULATOR
    /bin/sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${QUENLAY_WINE} ${QUENLAY_WINEPREFIX} ${QUENLAY_WINE_ENVIRONMENT})

# Wine makes its folder the first time it runs, which takes a few seconds and
# must not happen in several programs at once (the build runs the generator
# for two tables side by side, CTest runs tests in parallel), so it is made
# here, once, before anything runs.
if(NOT quenlay_trying AND NOT EXISTS "${QUENLAY_WINEPREFIX}/system.reg")
  message(STATUS "Making Wine's folder ${QUENLAY_WINEPREFIX}")
  execute_process(
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
    OUTPUT_FILE "${CMAKE_BINARY_DIR}/wineboot.log"
    ERROR_FILE "${CMAKE_BINARY_DIR}/wineboot.log"
    RESULT_VARIABLE quenlay_wineboot)
  # Wine writes the folder's registry when its server stops; wait for that.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${QUENLAY_WINEPREFIX} ${QUENLAY_WINESERVER} --wait
    INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
  if(NOT quenlay_wineboot EQUAL 0 OR NOT EXISTS "${QUENLAY_WINEPREFIX}/system.reg")
    message(FATAL_ERROR "Wine could not make ${QUENLAY_WINEPREFIX}; see ${CMAKE_BINARY_DIR}/wineboot.log")
  endif()
endif()
