# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Run by cpack on the staged tree: Debian keeps the commands of games in /usr/games. The folder
# lies beside bin/, so the launcher's relative paths hold unchanged.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${usr}/@CMAKE_INSTALL_BINDIR@/grimstol")
  message(FATAL_ERROR "no ${usr}/@CMAKE_INSTALL_BINDIR@/grimstol to move")
endif()
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/@CMAKE_INSTALL_BINDIR@/grimstol" "${usr}/games/grimstol")
file(GLOB left "${usr}/@CMAKE_INSTALL_BINDIR@/*")
if(NOT left)
  file(REMOVE_RECURSE "${usr}/@CMAKE_INSTALL_BINDIR@")
endif()
