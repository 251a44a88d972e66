# Install rules and the Debian package. The program finds its assets at ../share/rhymebox from
# its own folder, so the two destinations below move together.
#
# Only the program, the publishers' tool and what a desktop needs to show them are installed:
# the CDN server, the generators, the tests and the benchmarks stay in the build folder.

set(RHYMEBOX_APP_ID com.rhymebox.hindirhymes)
set(RHYMEBOX_DIST ${CMAKE_SOURCE_DIR}/dist)

install(TARGETS rhymebox RUNTIME DESTINATION bin)
# Finds the installed assets at ../share/rhymebox from its own folder, as the program does.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/tools/rhymebox-publish DESTINATION bin)
install(FILES ${RHYMEBOX_DIST}/nginx/rhymebox-content.conf DESTINATION share/doc/rhymebox/examples)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/rhymebox)
install(FILES ${RHYMEBOX_DIST}/rhymebox.desktop DESTINATION share/applications)
install(FILES ${RHYMEBOX_DIST}/${RHYMEBOX_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${RHYMEBOX_DIST}/icons/ DESTINATION share/icons)

# Man pages are installed compressed; -n keeps the file free of a time stamp.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(RHYMEBOX_MAN_PAGES)
foreach(page rhymebox rhymebox-publish)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${page}.1.gz
    COMMAND ${GZIP_PROGRAM} -9n -c ${RHYMEBOX_DIST}/${page}.1 > ${CMAKE_BINARY_DIR}/${page}.1.gz
    DEPENDS ${RHYMEBOX_DIST}/${page}.1
    VERBATIM)
  list(APPEND RHYMEBOX_MAN_PAGES ${CMAKE_BINARY_DIR}/${page}.1.gz)
endforeach()
add_custom_target(rhymebox_man DEPENDS ${RHYMEBOX_MAN_PAGES})
# Building the program is enough to install it.
add_dependencies(rhymebox rhymebox_man)
install(FILES ${RHYMEBOX_MAN_PAGES} DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rhymebox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR rhymebox)
set(CPACK_PACKAGE_CONTACT "rhymebox support <support@rhymebox.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hindi nursery-rhyme videos for young children")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A row of picture buttons, one for each Hindi nursery-rhyme video. A video is downloaded once\n"
  "and then plays full screen from the computer, with a playlist, autoplay, music and spoken\n"
  "prompts; controls meant for a parent ask for a two-second hold first.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://rhymebox.example/)
# Depends comes from the libraries the program links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libVLC finds no demuxer or decoder without its base plugins; the fonts are those of
# assets/fonts.txt (Hindi text, then all other text); links open through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "vlc-plugin-base, fonts-noto-core, fonts-dejavu-core, xdg-utils")
# rhymebox-publish is a Python 3 script that encodes with ffmpeg; only publishers need it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3, ffmpeg, nginx")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
