# Install rules for what quenlay.exe loads besides itself on Windows, so that
# `cmake --install` and the packages make a folder that runs on a machine
# without Qt. A cross build has no windeployqt; this is its list, kept to what
# the program loads (checked by .ci/check_windows_package.sh):
#   - Qt6Core, Qt6Gui and Qt6Widgets;
#   - the plugins: the windows platform, the vista style (Windows' own look),
#     and the ICO and JPEG image formats of the program's pictures (PNG is
#     built into Qt6Gui);
#   - with MinGW-w64, the compiler's run-time DLLs, which Qt's DLLs load (the
#     programs themselves link them statically); tools/build-windows-qt.sh
#     puts them into Qt's bin folder, as Qt's own MinGW packages do.
# Everything goes into one folder, the plugins into the subfolders Qt looks
# in beside the program. Included by ui/CMakeLists.txt after find_package(Qt6).
set(quenlay_runtime_files "")
foreach(library Core Gui Widgets)
  install(FILES "$<TARGET_FILE:Qt6::${library}>" DESTINATION "${CMAKE_INSTALL_BINDIR}")
  list(APPEND quenlay_runtime_files "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:Qt6::${library}>")
endforeach()
foreach(plugin platforms:QWindowsIntegrationPlugin styles:QWindowsVistaStylePlugin
               imageformats:QICOPlugin imageformats:QJpegPlugin)
  string(REPLACE ":" ";" plugin "${plugin}")
  list(GET plugin 0 folder)
  list(GET plugin 1 name)
  if(NOT TARGET Qt6::${name})
    message(FATAL_ERROR "The Qt found (${QT6_INSTALL_PREFIX}) has no plugin ${name}, which quenlay.exe loads")
  endif()
  install(FILES "$<TARGET_FILE:Qt6::${name}>" DESTINATION "${CMAKE_INSTALL_BINDIR}/${folder}")
  list(APPEND quenlay_runtime_files "${CMAKE_INSTALL_BINDIR}/${folder}/$<TARGET_FILE_NAME:Qt6::${name}>")
endforeach()
if(MINGW)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    set(path "${QT6_INSTALL_PREFIX}/bin/${dll}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "${path} is missing: Qt's DLLs need MinGW-w64's run-time DLLs beside them "
                          "(tools/build-windows-qt.sh copies them there)")
    endif()
    install(FILES "${path}" DESTINATION "${CMAKE_INSTALL_BINDIR}")
    list(APPEND quenlay_runtime_files "${CMAKE_INSTALL_BINDIR}/${dll}")
  endforeach()
endif()
# `cmake --install --strip` and the packages (CPACK_STRIP_FILES) strip only
# the programs; these files carry their debugging sections too (MinGW-w64's
# libstdc++-6.dll is 23 MB with them, 2 MB without).
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(file ${quenlay_runtime_files})
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\"
                        RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
          message(FATAL_ERROR \"${CMAKE_STRIP} could not strip \${file}\")
        endif()
      endforeach()
    endif()")
endif()
