# The Debian package (`cpack -G DEB` in the build folder, or scripts/package). Its dependencies
# are what dpkg-shlibdeps finds the installed programs linked against, the packages that hold the
# FFmpeg libraries the player opens at run time (asked of dpkg), and the packages the program
# runs or reads without linking them (scripts/package-runtime.txt).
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

# platform/audio/FfmpegLibraries.cpp opens lib<name>.so.<major> of the versions it was built with.
find_program(QORVANE_DPKG_QUERY dpkg-query)
foreach(module libavutil libswresample libavcodec libavformat libswscale)
  pkg_check_modules(qv_dlopened_${module} QUIET ${module})
  string(REGEX MATCH "^[0-9]+" qv_major "${qv_dlopened_${module}_VERSION}")
  set(qv_file "${qv_dlopened_${module}_LIBDIR}/${module}.so.${qv_major}")
  if(QORVANE_DPKG_QUERY AND qv_major AND EXISTS "${qv_file}")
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
