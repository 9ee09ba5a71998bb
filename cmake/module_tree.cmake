# The module tree: each folder under src/ is a module, and a module may use (include from and
# link to) only the modules below it. This table is the one statement of the tree; the module-
# tree test checks every library's links and every source file's includes against it.
#
# "module: modules directly below it"; a module may use everything reachable from it.
set(COOPWARD_MODULE_TREE
  "platform:"
  "bytes:"
  "engine:platform"
  "engine/system/basics:"
  "engine/system/formats:bytes,platform"
  "engine/system/pictures:engine/system/formats,engine/system/basics"
  "engine/system/text:engine/system/pictures"
  "engine/system/audio:engine/system/formats,engine/system/basics"
  "engine/system/input:engine"
  "engine/system/present:engine/system/text"
  "engine/system/exports:engine/system/present,engine/system/audio,engine/system/input"
  "replay:engine,bytes"
  "storage:bytes,platform"
  "state:storage,engine"
  "gameplay:state"
  "menus:state"
  "online:state"
  "exitscreen:state"
  "frame:menus,gameplay,online,exitscreen,state,replay")

# The libraries of other people and the only modules that may link them (the engine library
# alone draws, plays and reads input through SDL, and its file readers not even that; the
# platform alone asks the X server; the score submission alone speaks HTTP). A module that may
# not link SDL2::SDL2 includes no SDL header either.
set(COOPWARD_MODULE_EXTERNALS
  "engine/system/basics:SDL2::SDL2"
  "engine/system/pictures:SDL2::SDL2,SDL2_image::SDL2_image"
  "engine/system/text:SDL2::SDL2"
  "engine/system/audio:SDL2::SDL2,SDL2_mixer::SDL2_mixer,PkgConfig::XMP"
  "engine/system/input:SDL2::SDL2"
  "engine/system/present:SDL2::SDL2"
  "engine/system/exports:SDL2::SDL2"
  "platform:X11::X11"
  "online:CURL::libcurl"
  "replay:ZLIB::ZLIB")

# Every target defined under dir and its subfolders.
function(coopward_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    coopward_targets_under(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Writes the tree and each library of src/ with its module and what it links to a JSON file
# for the module-tree test.
function(coopward_write_module_tree file)
  set(json "{\n  \"tree\": {")
  set(separator "")
  foreach(entry ${COOPWARD_MODULE_TREE})
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 module)
    list(LENGTH parts count)
    set(below "")
    if(count GREATER 1)
      list(GET parts 1 below)
    endif()
    string(REPLACE "," "\", \"" below "${below}")
    if(below STREQUAL "")
      set(json "${json}${separator}\n    \"${module}\": []")
    else()
      set(json "${json}${separator}\n    \"${module}\": [\"${below}\"]")
    endif()
    set(separator ",")
  endforeach()
  set(json "${json}\n  },\n  \"externals\": {")
  set(separator "")
  foreach(entry ${COOPWARD_MODULE_EXTERNALS})
    # Only the first colon ends the module: the libraries' names hold colons of their own.
    string(FIND "${entry}" ":" colon)
    string(SUBSTRING "${entry}" 0 ${colon} module)
    math(EXPR colon "${colon} + 1")
    string(SUBSTRING "${entry}" ${colon} -1 libraries)
    string(REPLACE "," "\", \"" libraries "${libraries}")
    set(json "${json}${separator}\n    \"${module}\": [\"${libraries}\"]")
    set(separator ",")
  endforeach()
  set(json "${json}\n  },\n  \"targets\": {")
  coopward_targets_under(${CMAKE_SOURCE_DIR} targets)
  set(separator "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(type STREQUAL "UTILITY" OR type STREQUAL "INTERFACE_LIBRARY" OR NOT source_dir MATCHES "^${CMAKE_SOURCE_DIR}/src/")
      continue()
    endif()
    file(RELATIVE_PATH module ${CMAKE_SOURCE_DIR}/src ${source_dir})
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    set(quoted "")
    foreach(link ${links})
      list(APPEND quoted "\"${link}\"")
    endforeach()
    list(JOIN quoted ", " quoted)
    set(json "${json}${separator}\n    \"${target}\": {\"module\": \"${module}\", \"type\": \"${type}\", \"links\": [${quoted}]}")
    set(separator ",")
  endforeach()
  set(json "${json}\n  }\n}\n")
  file(WRITE ${file} "${json}")
endfunction()
