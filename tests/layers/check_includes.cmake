# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Reads the #include lines of every folder of the program and fails on an arrow that runs the
# wrong way. Every target's include root is the top of the tree, so the compiler alone would let
# game/ include ui/. Run as: cmake -DROOT=<top of the tree> -P check_includes.cmake
#
#   app -> ui -> platform, game; game depends on nothing of ours and on no library but the
#   standard one; tools (the picture maker) depends on nothing of ours.
# And ui/ reaches its controls only through the platform's operations: no Qt member (a
# lower-case name) called on them, but for setObjectName.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(allowed_game game)
set(allowed_platform platform)
set(allowed_ui ui platform game)
set(allowed_app app ui platform game)
set(allowed_tools tools)

set(wrong "")
foreach(layer game platform ui app tools)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "include[ \t]*\"([^\"]*)\"")
        set(path ${CMAKE_MATCH_1})
        if(path MATCHES "^([A-Za-z0-9_]+)/")
          set(folder ${CMAKE_MATCH_1})
          if(NOT folder IN_LIST allowed_${layer})
            list(APPEND wrong "${source}: ${layer} -> ${folder} (${path})")
          endif()
        else()
          list(APPEND wrong "${source}: \"${path}\" does not name its folder")
        endif()
      elseif(layer STREQUAL "game" AND line MATCHES "include[ \t]*<([^>]*)>")
        # The standard library's and the compiler's headers: no Qt, no other library's folder.
        set(header ${CMAKE_MATCH_1})
        if(header MATCHES "^Q" OR header MATCHES "/")
          list(APPEND wrong "${source}: game -> <${header}>")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB_RECURSE window_sources RELATIVE ${ROOT} ${ROOT}/ui/*.h ${ROOT}/ui/*.cpp)
foreach(source ${window_sources})
  file(STRINGS ${ROOT}/${source} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # A call on a component (numbered names, the labelled field's caption, a control being
    # made), or a bare call of the window's own member. Qt's value types are not controls.
    string(REGEX MATCHALL "(([A-Z][A-Za-z]*[0-9]+|EditLabel\\(\\)|control)->|^[ \t]*)[a-z][A-Za-z0-9_]*\\("
      calls "${line}")
    foreach(call ${calls})
      if(NOT call MATCHES "setObjectName")
        string(STRIP "${call}" call)
        list(APPEND wrong "${source}:${number}: ${call} is Qt's, not the platform's")
      endif()
    endforeach()
  endforeach()
endforeach()

if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "Includes or calls across the layers the wrong way:\n  ${text}")
endif()
