# The installed program. The program folder keeps the build's layout (the launcher, the
# player and the crash packer beside skins/, configuration/, RadioStations, Icons.zip and the
# pictures), because the program finds all of it beside itself. bin/the-qorvane is a relative
# link to the launcher: the launcher follows it to the real folder, so the prefix may move.
set(QORVANE_PACKAGE_NAME the-qorvane)
set(qv_program_dir lib/${QORVANE_PACKAGE_NAME})
set(qv_doc_dir share/doc/${QORVANE_PACKAGE_NAME})
set(qv_built ${CMAKE_BINARY_DIR}/bin)

install(TARGETS TheQorvane TheQorvanePlayer TheQorvaneCrashPacker RUNTIME DESTINATION ${qv_program_dir})
install(DIRECTORY ${qv_built}/configuration ${qv_built}/RadioStations ${qv_built}/skins
        DESTINATION ${qv_program_dir})
install(FILES ${qv_built}/Icons.zip ${qv_built}/Icons-COPYRIGHT.txt DESTINATION ${qv_program_dir})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/pictures/ DESTINATION ${qv_program_dir})

install(CODE "
  set(qv_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${qv_bin}\")
  file(CREATE_LINK ../${qv_program_dir}/TheQorvane \"\${qv_bin}/${QORVANE_PACKAGE_NAME}\" SYMBOLIC)
  message(STATUS \"Installing: \${qv_bin}/${QORVANE_PACKAGE_NAME} -> ../${qv_program_dir}/TheQorvane\")
")

# The desktop's menu entry and the program's icon (drawn in skins/ from the icon bars' theme).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QORVANE_PACKAGE_NAME}.desktop DESTINATION share/applications)
get_property(qv_program_icons GLOBAL PROPERTY QORVANE_PROGRAM_ICONS)
install(DIRECTORY ${qv_program_icons}/ DESTINATION share/icons/hicolor)

# The kiosk's autostart entry: installed where no desktop reads it; the operator enables it by
# copying it into the kiosk user's ~/.config/autostart (README, "Install").
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QORVANE_PACKAGE_NAME}-autostart.desktop
        DESTINATION share/${QORVANE_PACKAGE_NAME}/autostart RENAME ${QORVANE_PACKAGE_NAME}.desktop)

# The licence texts of the shipped art, and the package's own changelog.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMENT "Compressing the package's changelog")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/${QORVANE_PACKAGE_NAME}.1.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/${QORVANE_PACKAGE_NAME}.1
          > ${CMAKE_BINARY_DIR}/packaging/${QORVANE_PACKAGE_NAME}.1.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${QORVANE_PACKAGE_NAME}.1
  COMMENT "Compressing the manual page")
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                                                ${CMAKE_BINARY_DIR}/packaging/${QORVANE_PACKAGE_NAME}.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${QORVANE_PACKAGE_NAME}.1.gz DESTINATION share/man/man1)
# The launcher is linked statically on purpose (see the file).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
        RENAME ${QORVANE_PACKAGE_NAME})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
              ${qv_built}/Icons-COPYRIGHT.txt
        DESTINATION ${qv_doc_dir})

include(cmake/Package.cmake)
