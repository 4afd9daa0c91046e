# Toolchain for 64-bit Windows with the window: MinGW-w64 with the Qt 6 for
# Windows that tools/build-windows-qt.sh builds from Debian's qt6-base source
# (Debian ships no Qt for MinGW-w64). Programs run under Wine as in
# cmake/mingw-w64-x86_64.cmake, with Qt's DLLs found through WINEPATH.
#
#   cmake --preset windows-qt     (or -DCMAKE_TOOLCHAIN_FILE=cmake/windows-qt.cmake)
#
# The Qt is QUENLAY_WINDOWS_QT (cache or environment variable), else the
# folder tools/build-windows-qt.sh --path names. Qt's own toolchain file sets
# up Qt (its folder and the host Qt's tools, moc, uic and rcc of Debian's
# qt6-base-dev); it loads the project's MinGW-w64 toolchain first, whose
# package searches stay inside the MinGW-w64 folder and Qt's.
if(NOT QUENLAY_WINDOWS_QT)
  if(DEFINED ENV{QUENLAY_WINDOWS_QT})
    set(quenlay_qt "$ENV{QUENLAY_WINDOWS_QT}")
  else()
    execute_process(
      COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../tools/build-windows-qt.sh" --path
      OUTPUT_VARIABLE quenlay_qt OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE quenlay_qt_status)
    if(NOT quenlay_qt_status EQUAL 0)
      message(FATAL_ERROR "tools/build-windows-qt.sh --path failed: is qt6-base-dev installed (./build.sh deps)?")
    endif()
  endif()
  set(QUENLAY_WINDOWS_QT "${quenlay_qt}" CACHE PATH "The Qt 6 for Windows (MinGW-w64) the window is built with")
endif()
if(NOT EXISTS "${QUENLAY_WINDOWS_QT}/lib/cmake/Qt6/qt.toolchain.cmake")
  message(FATAL_ERROR "No Qt for Windows in ${QUENLAY_WINDOWS_QT}: build it with tools/build-windows-qt.sh "
                      "(about 35 minutes the first time), or point QUENLAY_WINDOWS_QT at another Qt 6 for MinGW-w64")
endif()
# The configure step tries compilers in scratch projects, which read this
# file again: they get the folder without asking the script.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUENLAY_WINDOWS_QT)

# What the Windows programs of the build need under Wine, passed to
# cmake/wine-run.sh: Qt's DLLs (and the MinGW-w64 run-time DLLs the script
# puts beside them) on the search path, and fonts for Qt's offscreen platform,
# which on Windows reads fonts from one folder only (Qt's lib/fonts unless
# QT_QPA_FONTDIR names another). Wine shows the Linux root as drive Z:.
set(QUENLAY_TEST_FONT_DIR "" CACHE PATH "Fonts for the window's tests under Wine (empty: the first of WenQuanYi Zen Hei and DejaVu found)")
set(quenlay_font_dir "${QUENLAY_TEST_FONT_DIR}")
if(NOT quenlay_font_dir)
  foreach(dir /usr/share/fonts/truetype/wqy /usr/share/fonts/truetype/dejavu)
    if(EXISTS "${dir}")
      set(quenlay_font_dir "${dir}")
      break()
    endif()
  endforeach()
endif()
set(QUENLAY_WINE_ENVIRONMENT "WINEPATH=Z:${QUENLAY_WINDOWS_QT}/bin")
if(quenlay_font_dir)
  list(APPEND QUENLAY_WINE_ENVIRONMENT "QT_QPA_FONTDIR=Z:${quenlay_font_dir}")
endif()

set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
include("${QUENLAY_WINDOWS_QT}/lib/cmake/Qt6/qt.toolchain.cmake")
