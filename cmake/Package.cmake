# The Debian package (`cpack -G DEB` in the build folder, or scripts/package). Its dependencies
# are what dpkg-shlibdeps finds the installed programs linked against, the packages that hold the
# libraries the player opens at run time (FFmpeg, SDL2, MediaInfo; asked of dpkg), and the packages
# the program runs or reads without linking them (scripts/package-runtime.txt).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QORVANE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Qorvane developers")
set(CPACK_PACKAGE_CONTACT "The Qorvane developers <developers@qorvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen touch jukebox for parties, bars and venues")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Guests browse a music library by root, category and album and pick songs;\n"
       "a play queue plays them with cross-fades, gain levelling, an equaliser,\n"
       "covers and visualisations, and the player chooses songs itself when the\n"
       "queue runs dry. It also plays internet radio and CD+G karaoke, rips CDs,\n"
       "takes credits in coin mode and is driven by remote clients over TCP.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/package-runtime.txt qv_runtime_packages REGEX "^[^#]")

# Libraries the player opens at run time instead of linking them: FFmpeg's
# (platform/audio/FfmpegLibraries.cpp opens lib<name>.so.<major> of the versions it was built
# with), SDL2 (platform/audio/SdlOutputBackend.cpp) and MediaInfo (platform/mediainfo).
find_program(QORVANE_DPKG_QUERY dpkg-query)
set(qv_opened_files)
foreach(module libavutil libswresample libavcodec libavformat libswscale)
  pkg_check_modules(qv_dlopened_${module} QUIET ${module})
  string(REGEX MATCH "^[0-9]+" qv_major "${qv_dlopened_${module}_VERSION}")
  if(qv_major)
    list(APPEND qv_opened_files "${qv_dlopened_${module}_LIBDIR}/${module}.so.${qv_major}")
  else()
    list(APPEND qv_opened_files "${module}")
  endif()
endforeach()
pkg_check_modules(qv_dlopened_sdl2 QUIET sdl2)
list(APPEND qv_opened_files "${qv_dlopened_sdl2_LIBDIR}/libSDL2-2.0.so.0")
pkg_check_modules(qv_dlopened_mediainfo QUIET libmediainfo)
list(APPEND qv_opened_files "${qv_dlopened_mediainfo_LIBDIR}/libmediainfo.so.0")
foreach(qv_file ${qv_opened_files})
  if(QORVANE_DPKG_QUERY AND EXISTS "${qv_file}")
    get_filename_component(qv_real "${qv_file}" REALPATH)
    execute_process(COMMAND ${QORVANE_DPKG_QUERY} -S "${qv_real}" OUTPUT_VARIABLE qv_owner
                    RESULT_VARIABLE qv_result ERROR_QUIET)
    string(REGEX MATCH "^[^:,]+" qv_owner "${qv_owner}")
    if(qv_result EQUAL 0 AND qv_owner)
      list(APPEND qv_runtime_packages ${qv_owner})
      continue()
    endif()
  endif()
  message(STATUS "The package's dependencies lack the package of ${qv_file}: dpkg does not know it")
endforeach()
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${qv_runtime_packages}")
include(CPack)
