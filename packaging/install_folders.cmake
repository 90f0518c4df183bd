# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The folders an install creates, so that an uninstall can take them away again, and only them.
# Beside install_manifest.txt in the build folder, an install writes install_folders.txt: every
# folder that installs from this build created and that still holds what they wrote, deepest
# first. A folder that was there before is never listed, however empty it is.
#   grimstol_installs_into(DIR...)   declares destinations of install rules (relative to the
#                                    prefix, or absolute); a folder not declared is never listed
#   grimstol_folders_before()        an install rule ahead of every other: notes which declared
#                                    folders and parents are missing before anything is written
#   grimstol_folders_after()         an install rule after every other: writes the list

function(grimstol_installs_into)
  set_property(TARGET grimstol APPEND PROPERTY GRIMSTOL_INSTALL_FOLDERS ${ARGN})
endfunction()

# Both run inside the install, where no policy is set (so no IN_LIST); the list lies beside the
# manifest, which CMake writes last.
set(GRIMSTOL_FOLDERS_PREAMBLE "
if(CMAKE_INSTALL_COMPONENT)
  set(grimstol_folders_file \"${CMAKE_BINARY_DIR}/install_folders_\${CMAKE_INSTALL_COMPONENT}.txt\")
  set(grimstol_manifest_file \"${CMAKE_BINARY_DIR}/install_manifest_\${CMAKE_INSTALL_COMPONENT}.txt\")
else()
  set(grimstol_folders_file \"${CMAKE_BINARY_DIR}/install_folders.txt\")
  set(grimstol_manifest_file \"${CMAKE_BINARY_DIR}/install_manifest.txt\")
endif()
")

function(grimstol_folders_before)
  # The declarations are complete only once the whole project is read: the generator expression
  # brings them in at generation.
  set(code "${GRIMSTOL_FOLDERS_PREAMBLE}
set(grimstol_destinations \"$<TARGET_PROPERTY:grimstol,GRIMSTOL_INSTALL_FOLDERS>\")
")
  string(APPEND code [==[
set(grimstol_declared "")
set(grimstol_missing "")
foreach(grimstol_dir IN LISTS grimstol_destinations)
  if(NOT IS_ABSOLUTE "${grimstol_dir}")
    set(grimstol_dir "${CMAKE_INSTALL_PREFIX}/${grimstol_dir}")
  endif()
  cmake_path(NORMAL_PATH grimstol_dir)
  string(REGEX REPLACE "(.)/+$" "\\1" grimstol_dir "${grimstol_dir}")
  # The manifest names files without DESTDIR, the list names the folders really created.
  list(APPEND grimstol_declared "${grimstol_dir}")
  set(grimstol_dir "$ENV{DESTDIR}${grimstol_dir}")
  while(NOT EXISTS "${grimstol_dir}" AND NOT IS_SYMLINK "${grimstol_dir}")
    list(APPEND grimstol_missing "${grimstol_dir}")
    cmake_path(GET grimstol_dir PARENT_PATH grimstol_parent)
    if(grimstol_parent STREQUAL grimstol_dir OR grimstol_parent STREQUAL "")
      break()
    endif()
    set(grimstol_dir "${grimstol_parent}")
  endwhile()
endforeach()
# A folder an earlier install from here into the same prefix created is still its own while it
# holds a file that install wrote; once uninstalled, or emptied by hand, it may be anyone's.
set(grimstol_kept "")
set(grimstol_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
cmake_path(NORMAL_PATH grimstol_root)
if(EXISTS "${grimstol_folders_file}" AND EXISTS "${grimstol_manifest_file}")
  file(STRINGS "${grimstol_folders_file}" grimstol_earlier_folders)
  file(STRINGS "${grimstol_manifest_file}" grimstol_earlier_files)
  foreach(grimstol_folder IN LISTS grimstol_earlier_folders)
    cmake_path(IS_PREFIX grimstol_root "${grimstol_folder}" NORMALIZE grimstol_inside)
    cmake_path(IS_PREFIX grimstol_folder "${grimstol_root}" NORMALIZE grimstol_above)
    if(NOT grimstol_inside AND NOT grimstol_above)
      continue()
    endif()
    foreach(grimstol_file IN LISTS grimstol_earlier_files)
      set(grimstol_file "$ENV{DESTDIR}${grimstol_file}")
      cmake_path(NORMAL_PATH grimstol_file)
      string(FIND "${grimstol_file}" "${grimstol_folder}/" grimstol_at)
      if(grimstol_at EQUAL 0 AND (EXISTS "${grimstol_file}" OR IS_SYMLINK "${grimstol_file}"))
        list(APPEND grimstol_kept "${grimstol_folder}")
        break()
      endif()
    endforeach()
  endforeach()
endif()
]==])
  install(CODE "${code}")
endfunction()

function(grimstol_folders_after)
  install(CODE [==[
set(grimstol_created "${grimstol_kept}")
foreach(grimstol_dir IN LISTS grimstol_missing)
  if(IS_DIRECTORY "${grimstol_dir}")
    list(APPEND grimstol_created "${grimstol_dir}")
  endif()
endforeach()
list(REMOVE_DUPLICATES grimstol_created)
# Descending order puts every folder before its parent, so removing them in turn works.
list(SORT grimstol_created ORDER DESCENDING)
list(JOIN grimstol_created "\n" grimstol_content)
if(grimstol_created)
  string(APPEND grimstol_content "\n")
endif()
file(WRITE "${grimstol_folders_file}" "${grimstol_content}")
foreach(grimstol_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  cmake_path(GET grimstol_file PARENT_PATH grimstol_dir)
  cmake_path(NORMAL_PATH grimstol_dir)
  list(FIND grimstol_declared "${grimstol_dir}" grimstol_at)
  if(grimstol_at EQUAL -1)
    message(WARNING "${grimstol_dir} is not declared by grimstol_installs_into: "
      "an uninstall would leave it")
  endif()
endforeach()
]==])
endfunction()
