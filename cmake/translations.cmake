# The translations: po/<language>.po compiled by msgfmt into locale/<language>/LC_MESSAGES/keepblade.mo
# of the build tree (where the program finds them when run from there) and installed under
# share/locale. po/LINGUAS lists the languages; po/keepblade.pot is written by tools/i18n/make_pot.py.
find_program(KB_MSGFMT msgfmt REQUIRED)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS KB_LINGUAS REGEX "^[a-zA-Z_]+$")
set(KB_MO_FILES)
foreach(lang IN LISTS KB_LINGUAS)
  set(po ${CMAKE_SOURCE_DIR}/po/${lang}.po)
  set(mo ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/keepblade.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND ${KB_MSGFMT} --check --output-file=${mo} ${po}
    DEPENDS ${po} COMMENT "msgfmt ${lang}.po" VERBATIM)
  list(APPEND KB_MO_FILES ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()
add_custom_target(kb_translations ALL DEPENDS ${KB_MO_FILES})
