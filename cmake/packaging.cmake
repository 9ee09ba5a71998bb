# Installing the game like a Linux game (cmake --install) and its Debian package (cpack):
#   lib/coopward/             the program and the engine library it loads from beside itself
#   games/coopward            the launcher, a relative link to the program
#   share/games/coopward/     the game data (data, sound, wdata and the two link files)
#   share/applications, share/icons/hicolor, share/metainfo, share/man/man6, share/doc/coopward
# The installed program finds its data by the path from its own folder to the data folder
# (src/platform/game_folders.cpp), so any prefix works; the player's files go to
# $XDG_DATA_HOME/coopward.
set(COOPWARD_INSTALL_LAUNCHER_DIR games)
set(packaging_source ${CMAKE_SOURCE_DIR}/packaging)
set(packaging_build ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_build})
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS Coopward RUNTIME DESTINATION ${COOPWARD_INSTALL_PROGRAM_DIR})
install(TARGETS SYSTEM LIBRARY DESTINATION ${COOPWARD_INSTALL_PROGRAM_DIR})

file(RELATIVE_PATH launcher_target /${COOPWARD_INSTALL_LAUNCHER_DIR} /${COOPWARD_INSTALL_PROGRAM_DIR}/Coopward)
file(CREATE_LINK ${launcher_target} ${packaging_build}/coopward SYMBOLIC)
install(FILES ${packaging_build}/coopward DESTINATION ${COOPWARD_INSTALL_LAUNCHER_DIR})

# The player's files of a run of the build's game folder stay behind.
install(DIRECTORY ${COOPWARD_GAME_DIR}/data ${COOPWARD_GAME_DIR}/sound ${COOPWARD_GAME_DIR}/wdata
        DESTINATION ${COOPWARD_INSTALL_DATA_DIR}
        PATTERN "*.dat" EXCLUDE PATTERN "*.dat.*" EXCLUDE)
install(FILES ${COOPWARD_GAME_DIR}/moregames.url ${COOPWARD_GAME_DIR}/play.url
        DESTINATION ${COOPWARD_INSTALL_DATA_DIR})

# The desktop entry starts the launcher by its full path, made for the prefix installed to.
install(CODE "
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/coopward.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${packaging_source}/coopward.desktop.in\" \"\${entry}\" @ONLY)
  file(CHMOD \"\${entry}\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)")
install(FILES ${packaging_source}/org.example.coopward.metainfo.xml DESTINATION share/metainfo)
# Recordings of games open with the game (the desktop entry's MimeType).
install(FILES ${packaging_source}/coopward-mime.xml DESTINATION share/mime/packages RENAME coopward.xml)

# The icon, drawn from the game's own hen and egg.
set(icon_sizes 16 22 24 32 48 64 128 256)
set(icon_outputs ${packaging_build}/hicolor/scalable/apps/coopward.svg)
foreach(size ${icon_sizes})
  list(APPEND icon_outputs ${packaging_build}/hicolor/${size}x${size}/apps/coopward.png)
endforeach()
file(GLOB icon_sources ${CMAKE_SOURCE_DIR}/assets/icon/*.py ${CMAKE_SOURCE_DIR}/assets/lib/*.py
     ${CMAKE_SOURCE_DIR}/assets/menu/hen.py)
add_custom_command(
  OUTPUT ${icon_outputs}
  COMMAND ${COOPWARD_PYTHON} -B ${CMAKE_SOURCE_DIR}/assets/icon/draw_icon.py --out ${packaging_build}/hicolor
  DEPENDS ${icon_sources}
  COMMENT "Drawing the desktop icon"
  VERBATIM)

# Manual pages and the Debian changelog are kept compressed, without a time stamp.
set(compressed ${packaging_build}/coopward.6.gz ${packaging_build}/changelog.gz)
add_custom_command(
  OUTPUT ${compressed}
  COMMAND gzip -9n -c ${packaging_source}/coopward.6 > ${packaging_build}/coopward.6.gz
  COMMAND gzip -9n -c ${packaging_source}/changelog > ${packaging_build}/changelog.gz
  DEPENDS ${packaging_source}/coopward.6 ${packaging_source}/changelog
  VERBATIM)
add_custom_target(packaging_files ALL DEPENDS ${icon_outputs} ${compressed})

install(DIRECTORY ${packaging_build}/hicolor DESTINATION share/icons)
install(FILES ${packaging_build}/coopward.6.gz DESTINATION share/man/man6)
install(FILES ${packaging_source}/copyright ${packaging_build}/changelog.gz DESTINATION share/doc/coopward)
install(FILES ${packaging_source}/lintian-overrides DESTINATION share/lintian/overrides RENAME coopward)

# The Debian package: dpkg-shlibdeps finds the libraries the program and the engine need.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME coopward)
set(CPACK_PACKAGE_VERSION ${COOPWARD_VERSION})
set(CPACK_PACKAGE_VENDOR "The Coopward developers")
set(CPACK_PACKAGE_CONTACT "The Coopward developers <coopward@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-matching chain shooter in a hen yard")
# CPack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Hens walk along a conveyor and drop coloured eggs into a clay track; the
eggs roll as a chain towards a hungry snake. Aim the cannon with the mouse
and fire eggs into the chain: three or more of one colour hatch into chicks,
gaps close, and new runs can hatch again in a chain reaction. Bonus eggs
bring a bomb, fifty points, a freeze or a fast reload.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://coopward.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Libraries loaded when first needed, out of dpkg-shlibdeps' sight (the engine's SDL_mixer when
# audio first opens, the program's libcurl with the first submission): their packages are
# named from the libraries found here.
find_package(SDL2_mixer QUIET)
find_package(CURL QUIET)
set(loaded_packages "")
foreach(loaded SDL2_mixer::SDL2_mixer CURL::libcurl)
  set(loaded_package "")
  if(TARGET ${loaded})
    get_target_property(loaded_link ${loaded} LOCATION)
    file(REAL_PATH "${loaded_link}" loaded_file)  # the library itself, not the development link
    execute_process(COMMAND dpkg-query -S ${loaded_file} OUTPUT_VARIABLE loaded_owner ERROR_QUIET)
    string(REGEX MATCH "^[^:]+" loaded_package "${loaded_owner}")
  endif()
  if(loaded_package)
    list(APPEND loaded_packages ${loaded_package})
  else()
    message(WARNING "No package found for ${loaded}: the Debian package will not depend on it")
  endif()
endforeach()
list(JOIN loaded_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
# Installing and packaging take the game as built (cmake --build first): they do not build the
# tests, the score server and the benchmarks too, which the package never holds.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# Only the game: the score server and the tests are not part of the package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Coopward;ALL;/")
include(CPack)
