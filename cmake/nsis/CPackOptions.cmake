# Read by cpack for each generator of the Windows packages (the
# CPACK_PROJECT_CONFIG_FILE of cmake/Packaging.cmake): the installer is named
# quenlay-<version>-win64-setup.exe; the zip, quenlay-<version>-win64.zip,
# unpacks into one folder of that name.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
