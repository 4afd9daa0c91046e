# Packages of Quenlay, made by CPack from the install rules: whatever
# `cmake --install` puts in place goes into the package. Included by the
# top-level CMakeLists.txt only when Quenlay is the top-level project.
#
#   cmake --build --preset default --target package    (or: cd build && cpack)
#
# On Linux this makes build/quenlay_<version>_<arch>.deb. Its dependencies are
# worked out from the installed programs by dpkg-shlibdeps (package dpkg-dev).
#
# On Windows (the preset windows-qt; makensis from Debian's package nsis) it
# makes quenlay-<version>-win64-setup.exe, a Chinese installer for the whole
# machine (cmake/nsis/NSIS.template.in), and quenlay-<version>-win64.zip, the
# same folder to unpack anywhere and run. Both hold what `cmake --install`
# puts in place: the two programs, Qt's DLLs and plugins and the compiler's
# run-time DLLs (cmake/WindowsRuntime.cmake).

# Values reach CPack as written here, backslashes and quotes included.
set(CPACK_VERBATIM_VARIABLES YES)
set(CPACK_PACKAGE_NAME quenlay)
set(CPACK_PACKAGE_VENDOR "${QUENLAY_AUTHOR_NAME}")
set(CPACK_PACKAGE_CONTACT "${QUENLAY_AUTHOR_NAME} <${QUENLAY_EMAIL}>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${quenlay_homepage_url}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${QUENLAY_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION "${QUENLAY_DESCRIPTION_USE} Its companion
quenlay-check checks whole lists of numbers from the command line (one a
line, or a column of a CSV file) with the same rules.

${QUENLAY_DESCRIPTION_DATA}")
# Packages go to the build folder, wherever cpack is started.
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}")
set(CPACK_STRIP_FILES ON)
# `package_source`: the sources without build folders and Git data.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/\\.git$" "/build[^/]*/")

if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUENLAY_AUTHOR_NAME} <${QUENLAY_EMAIL}>")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The window's Chinese text needs a font with Chinese glyphs.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-zenhei | fonts-noto-cjk")
elseif(WIN32)
  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_PACKAGE_FILE_NAME "quenlay-${PROJECT_VERSION}-win64")
  # The installer's name gets "-setup", and the zip unpacks into one folder
  # named like it (cmake/nsis/CPackOptions.cmake, read by cpack for each
  # generator).
  set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/nsis/CPackOptions.cmake")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Quenlay)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quenlay)
  # CPack finds the installer script NSIS.template.in here.
  set(CPACK_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/nsis")
  set(CPACK_NSIS_DISPLAY_NAME Quenlay)
  set(CPACK_NSIS_PACKAGE_NAME Quenlay)
  set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/resources/quenlay.ico")
  set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/resources/quenlay.ico")
  # The side picture of the welcome and finish pages, at 100 % and 200 %.
  set(CPACK_QUENLAY_WIZARD_BITMAP "${PROJECT_SOURCE_DIR}/resources/wizard.bmp")
  set(CPACK_QUENLAY_WIZARD_BITMAP_2X "${PROJECT_SOURCE_DIR}/resources/wizard@2x.bmp")
  set(CPACK_NSIS_URL_INFO_ABOUT "${quenlay_homepage_url}")
  set(CPACK_NSIS_UNINSTALL_NAME uninstall)
  set(CPACK_QUENLAY_PROGRAM quenlay.exe)
  set(CPACK_QUENLAY_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
endif()

include(CPack)
