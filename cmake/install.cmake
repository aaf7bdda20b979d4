# `cmake --install` lays the game out as Debian's policy for games asks: the program in games/, its
# data in share/games/keepblade/ (found by the program relative to itself), a section-6 manual page
# made from the program's own --help, a desktop entry, an icon and AppStream metainfo, and the
# copyright file and changelog under share/doc/keepblade/. CPack turns the same layout into a .deb,
# which lintian checks (scripts/ci_extra.sh package). Files that are installed compressed are
# gzipped here with -9n, as Debian wants them (no name, no time stamp: the same bytes each build).
# More files for share/ (translations, say) are one more install() line below.
set(KB_APP_ID org.keepblade.Keepblade)
set(KB_MAINTAINER "Keepblade developers <developers@keepblade.org>")
set(KB_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/keepblade)
set(KB_GEN ${CMAKE_BINARY_DIR}/packaging)
# The package's version is the project's: the changelog's newest entry must say so.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog kb_changelog_head LIMIT_COUNT 1)
if(NOT kb_changelog_head MATCHES "^keepblade \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog:1: the newest entry is not for version ${PROJECT_VERSION}")
endif()

# The manual page: the program prints it (--man-page) from the same table as --help.
add_custom_command(OUTPUT ${KB_GEN}/keepblade.6.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KB_GEN}
  COMMAND $<TARGET_FILE:keepblade> --man-page > ${KB_GEN}/keepblade.6
  COMMAND gzip -9nf ${KB_GEN}/keepblade.6
  DEPENDS keepblade VERBATIM)
add_custom_command(OUTPUT ${KB_GEN}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KB_GEN}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${KB_GEN}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(keepblade_package_files ALL DEPENDS ${KB_GEN}/keepblade.6.gz ${KB_GEN}/changelog.gz)
# The package step builds the program and this target alone: whatever else the install copies out
# of the build tree is made through it (the translations' catalogues).
if(TARGET kb_translations)
  add_dependencies(keepblade_package_files kb_translations)
endif()
# The desktop entry names the installed program by its full path: /usr/games is not on every
# desktop session's PATH.
set(KB_PROGRAM_PATH ${CMAKE_INSTALL_PREFIX}/${KB_INSTALL_BINDIR}/keepblade)
configure_file(packaging/${KB_APP_ID}.desktop.in ${KB_GEN}/${KB_APP_ID}.desktop @ONLY)

install(TARGETS keepblade RUNTIME DESTINATION ${KB_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${KB_INSTALL_GAMEDATADIR})
install(FILES ${KB_GEN}/keepblade.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${KB_GEN}/${KB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${KB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icon at the desktop's usual sizes and as a drawing (tools/icons/make_icons.sh renders them).
foreach(size 48 64 128 256)
  install(FILES packaging/icons/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KB_APP_ID}.png)
endforeach()
install(FILES packaging/icons/${KB_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/copyright DESTINATION ${KB_DOCDIR})
install(FILES ${KB_GEN}/changelog.gz DESTINATION ${KB_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keepblade)
set(CPACK_PACKAGE_VENDOR "Keepblade developers")
set(CPACK_PACKAGE_CONTACT "${KB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KB_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "third-person action game in and around a castle")
# The long description: lines of at most 80 characters, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION [=[
A hero with a sword, a bow and shurikens fights through nine levels in
and around a castle: guards to outwit or fight, civilians to rescue,
walls to run along, ledges to climb and water to swim. Each level has
one objective, cut-scene dialogs introduce it, and bonus challenges
follow some of them.
.
The game plays in a window with mouse and keyboard, touch or a gamepad.]=])
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The linked libraries come from dpkg-shlibdeps; these are loaded at run time (OpenGL through epoxy,
# the software renderer for off-screen play) or read as files (the UI font), so no tool sees them.
# xdg-utils opens the web addresses the menus link to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-dejavu-core")
# fonts-noto-cjk draws Japanese (docs/languages.md).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-noto-cjk")
include(CPack)
