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
# QT_QPA_FONTDIR names another). That folder, <build>/fonts, gets links to the
# fonts the window finds through fontconfig on Linux: WenQuanYi Zen Hei for
# the Chinese characters, DejaVu Sans with its real bold for bold text
# (Debian: fonts-wqy-zenhei, fonts-dejavu-core). QUENLAY_TEST_FONT_DIR names
# another folder instead. Wine shows the Linux root as drive Z:.
set(QUENLAY_TEST_FONT_DIR "" CACHE PATH "Fonts for the window's tests under Wine (empty: <build>/fonts)")
set(QUENLAY_WINE_ENVIRONMENT "WINEPATH=Z:${QUENLAY_WINDOWS_QT}/bin")
get_property(quenlay_trying GLOBAL PROPERTY IN_TRY_COMPILE)
if(QUENLAY_TEST_FONT_DIR)
  list(APPEND QUENLAY_WINE_ENVIRONMENT "QT_QPA_FONTDIR=Z:${QUENLAY_TEST_FONT_DIR}")
elseif(NOT quenlay_trying)
  set(quenlay_fonts
    /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/fonts")
  foreach(font IN LISTS quenlay_fonts)
    if(NOT EXISTS "${font}")
      message(FATAL_ERROR "${font} is missing: the window's tests under Wine need it "
                          "(Debian: fonts-wqy-zenhei fonts-dejavu-core), or set QUENLAY_TEST_FONT_DIR")
    endif()
    get_filename_component(name "${font}" NAME)
    file(CREATE_LINK "${font}" "${CMAKE_BINARY_DIR}/fonts/${name}" SYMBOLIC)
  endforeach()
  list(APPEND QUENLAY_WINE_ENVIRONMENT "QT_QPA_FONTDIR=Z:${CMAKE_BINARY_DIR}/fonts")
endif()

set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
include("${QUENLAY_WINDOWS_QT}/lib/cmake/Qt6/qt.toolchain.cmake")
