# The Windows program's icon and file properties (a resource file), and its installer, made on
# Linux by CPack's NSIS generator with Debian's makensis from packaging/windows/NSIS.template.in:
#
#     cpack -G NSIS     (scripts/build-windows.sh runs it; the game folder must be made first)
#
# The installer holds the game folder that scripts/build-windows.sh assembles
# (COOPWARD_WINDOWS_FOLDER: the program, the engine, every DLL they load and the game data) and
# installed.txt beside the program, the mark of an installed game: the program then keeps the
# player's files in %APPDATA%\Coopward (src/platform/game_folders.cpp, docs/windows.md).
set(packaging_build ${CMAKE_BINARY_DIR}/packaging)
set(windows_source ${CMAKE_SOURCE_DIR}/packaging/windows)
file(MAKE_DIRECTORY ${packaging_build})
set(COOPWARD_PUBLISHER "The Coopward developers")
set(COOPWARD_WINDOWS_FOLDER ${CMAKE_BINARY_DIR}/../Coopward CACHE PATH
    "The assembled Windows game folder that the installer holds")

# The icon, drawn like the desktop's, in the program's resources.
set(COOPWARD_ICO ${packaging_build}/coopward.ico)
file(GLOB icon_sources ${CMAKE_SOURCE_DIR}/assets/icon/*.py ${CMAKE_SOURCE_DIR}/assets/lib/*.py
     ${CMAKE_SOURCE_DIR}/assets/menu/hen.py)
add_custom_command(
  OUTPUT ${COOPWARD_ICO}
  COMMAND ${COOPWARD_PYTHON} -B ${CMAKE_SOURCE_DIR}/assets/icon/draw_icon.py --ico ${COOPWARD_ICO}
  DEPENDS ${icon_sources}
  COMMENT "Drawing the program's icon"
  VERBATIM)
add_custom_target(windows_icon DEPENDS ${COOPWARD_ICO})
string(REPLACE "." "," COOPWARD_VERSION_COMMAS "${COOPWARD_VERSION}.0")
configure_file(${windows_source}/coopward.rc.in ${packaging_build}/coopward.rc @ONLY)
target_sources(Coopward PRIVATE ${packaging_build}/coopward.rc)
set_source_files_properties(${packaging_build}/coopward.rc TARGET_DIRECTORY Coopward
                            PROPERTIES OBJECT_DEPENDS ${COOPWARD_ICO})
add_dependencies(Coopward windows_icon)

# The mark of an installed game, with Windows' line ends, in a folder of its own.
configure_file(${windows_source}/installed.txt ${packaging_build}/installer/installed.txt @ONLY NEWLINE_STYLE WIN32)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Coopward)
set(CPACK_PACKAGE_VERSION ${COOPWARD_VERSION})
string(REPLACE "." ";" version_parts ${COOPWARD_VERSION})
list(GET version_parts 0 CPACK_PACKAGE_VERSION_MAJOR)
list(GET version_parts 1 CPACK_PACKAGE_VERSION_MINOR)
list(GET version_parts 2 CPACK_PACKAGE_VERSION_PATCH)
set(CPACK_PACKAGE_VENDOR ${COOPWARD_PUBLISHER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-matching chain shooter in a hen yard")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Coopward)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Coopward)
set(CPACK_PACKAGE_FILE_NAME Coopward-${COOPWARD_VERSION}-setup)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/..)
set(CPACK_NSIS_PACKAGE_NAME Coopward)
set(CPACK_NSIS_DISPLAY_NAME Coopward)
set(CPACK_NSIS_MUI_ICON ${COOPWARD_ICO})
set(CPACK_NSIS_MUI_UNIICON ${COOPWARD_ICO})
set(CPACK_NSIS_URL_INFO_ABOUT https://coopward.example.org/)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# Not the project's install rules (they make the Linux layout) but the assembled folder.
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALLED_DIRECTORIES "${COOPWARD_WINDOWS_FOLDER};." "${packaging_build}/installer;.")
list(PREPEND CMAKE_MODULE_PATH ${windows_source})
include(CPack)
