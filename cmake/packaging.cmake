# The installed game and its Debian package (./release, CPack's DEB
# generator). The game finds its content relative to its executable
# (game::kInstalledContentDir): games/quizstudio reads
# share/quizstudio/content, under whatever prefix it is installed.
set(QS_MAINTAINER "The Quiz Studio team <maintainers@users.noreply.c-seed-1171743a.example>")
set(QS_MAINTAINER_EMAIL "maintainers@users.noreply.c-seed-1171743a.example")
set(QS_HOMEPAGE "https://quizstudio.example.org/" CACHE STRING "Address of the game's site (package and AppStream metadata)")
set(QS_SCREENSHOT_URL "${QS_HOMEPAGE}screenshots" CACHE STRING "Where the site publishes docs/images/ (AppStream screenshots)")
set(QS_APP_ID org.quizstudio.QuizStudio)
set(pkg_src ${CMAKE_SOURCE_DIR}/packaging)
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})
find_program(QS_PYTHON python3 REQUIRED)
find_program(QS_GZIP gzip REQUIRED)
find_program(QS_RSVG rsvg-convert REQUIRED)

# The release date is the newest version's date in CHANGELOG.md.
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md qs_heading REGEX "^## \\[${PROJECT_VERSION}\\] - " LIMIT_COUNT 1)
string(REGEX MATCH "[0-9]+-[0-9]+-[0-9]+" QS_RELEASE_DATE "${qs_heading}")
if(NOT QS_RELEASE_DATE)
  message(FATAL_ERROR "CHANGELOG.md has no entry '## [${PROJECT_VERSION}] - YYYY-MM-DD' for the project's version")
endif()
configure_file(${pkg_src}/quizstudio.6.in ${pkg_out}/quizstudio.6 @ONLY)
configure_file(${pkg_src}/copyright.in ${pkg_out}/copyright @ONLY)
configure_file(${pkg_src}/${QS_APP_ID}.metainfo.xml.in ${pkg_out}/metainfo.xml.in @ONLY)

# Files made at build time: the icons from the studio's colours, the man
# page and the Debian changelog compressed the way lintian expects (gzip -9n:
# no name, no time stamp), the metainfo with its releases from CHANGELOG.md.
set(qs_icon_sizes 16 22 24 32 48 64 128 256 512)
set(qs_icons ${pkg_out}/icons/scalable/quizstudio.svg)
foreach(n ${qs_icon_sizes})
  list(APPEND qs_icons ${pkg_out}/icons/${n}x${n}/quizstudio.png)
endforeach()
add_custom_command(OUTPUT ${qs_icons}
  COMMAND ${QS_PYTHON} ${pkg_src}/make_icon.py ${CMAKE_SOURCE_DIR}/content ${pkg_out}/icons
  DEPENDS ${pkg_src}/make_icon.py ${CMAKE_SOURCE_DIR}/content/studio.json
  COMMENT "Drawing the icons")
add_custom_command(OUTPUT ${pkg_out}/quizstudio.6.gz
  COMMAND ${QS_GZIP} -9n -c ${pkg_out}/quizstudio.6 > ${pkg_out}/quizstudio.6.gz
  DEPENDS ${pkg_out}/quizstudio.6)
add_custom_command(OUTPUT ${pkg_out}/changelog.gz
  COMMAND ${QS_PYTHON} ${pkg_src}/release_notes.py debian ${CMAKE_SOURCE_DIR}/CHANGELOG.md "${QS_MAINTAINER}"
          ${pkg_out}/changelog
  COMMAND ${QS_GZIP} -9n -f ${pkg_out}/changelog
  DEPENDS ${pkg_src}/release_notes.py ${CMAKE_SOURCE_DIR}/CHANGELOG.md VERBATIM)
add_custom_command(OUTPUT ${pkg_out}/${QS_APP_ID}.metainfo.xml
  COMMAND ${QS_PYTHON} ${pkg_src}/release_notes.py metainfo ${CMAKE_SOURCE_DIR}/CHANGELOG.md
          ${pkg_out}/metainfo.xml.in ${pkg_out}/${QS_APP_ID}.metainfo.xml
  DEPENDS ${pkg_src}/release_notes.py ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${pkg_out}/metainfo.xml.in)
add_custom_target(qs_package_files ALL DEPENDS ${qs_icons} ${pkg_out}/quizstudio.6.gz ${pkg_out}/changelog.gz
  ${pkg_out}/${QS_APP_ID}.metainfo.xml)

install(TARGETS quizstudio RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content DESTINATION share/quizstudio
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${pkg_src}/quizstudio.desktop DESTINATION share/applications RENAME ${QS_APP_ID}.desktop)
install(FILES ${pkg_out}/${QS_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${pkg_out}/icons/scalable/quizstudio.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(n ${qs_icon_sizes})
  install(FILES ${pkg_out}/icons/${n}x${n}/quizstudio.png DESTINATION share/icons/hicolor/${n}x${n}/apps)
endforeach()
install(FILES ${pkg_out}/quizstudio.6.gz DESTINATION share/man/man6)
install(FILES ${pkg_out}/copyright ${pkg_out}/changelog.gz DESTINATION share/doc/quizstudio)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quizstudio)
set(CPACK_PACKAGE_VENDOR "The Quiz Studio team")
set(CPACK_PACKAGE_CONTACT "${QS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TV-studio trivia game against two quick bots")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QS_HOMEPAGE}")
# The description's long part (CPack adds the synopsis and indents each line).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Stand at your podium between two bots, beat them to the buzzer and
pick the right answer out of four; the last question of every match is
typed on an on-screen keyboard. 1,050 questions in 15 categories, a 3D
studio, a league around the globe, a shop of skins and podiums and a
treasure room. Plays with the mouse, touch, the keyboard or a controller.")
# The libraries come from dpkg-shlibdeps; the font is read by its path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)

# The package test: builds the .deb from this build, installs it into a
# scratch root and plays a match with the installed game (not in the
# sanitizer build, whose game is not the one shipped).
if(NOT QS_SANITIZE)
  add_test(NAME package COMMAND bash ${pkg_src}/package_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(package PROPERTIES TIMEOUT 600 ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endif()
