# `cmake --install` lays the game out as a Debian package would: the program in bin/, its data in
# share/keepblade/ (found by the program relative to itself), a desktop entry, an icon and AppStream
# metainfo, and the licence as Debian's copyright file. CPack turns the same layout into a .deb.
# The app id, the licence (LICENSE, MIT) and the maintainer are the same here, in the metainfo and
# in the desktop entry's name.
set(KB_APP_ID org.keepblade.Keepblade)
set(KB_MAINTAINER "Keepblade developers <developers@keepblade.org>")

install(TARGETS keepblade RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/keepblade)
install(FILES packaging/${KB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${KB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/${KB_APP_ID}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keepblade)
set(CPACK_PACKAGE_VENDOR "Keepblade developers")
set(CPACK_PACKAGE_CONTACT "${KB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KB_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "third-person action game in and around a castle")
set(CPACK_PACKAGE_DESCRIPTION
    "A hero with a sword, a bow and shurikens fights through nine levels in and around a castle.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The linked libraries come from dpkg-shlibdeps; these are loaded at run time (OpenGL through epoxy,
# the software renderer for off-screen play) or read as files (the UI font), so no tool sees them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-dejavu-core")
include(CPack)
