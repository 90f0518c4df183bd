# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Read by cpack before it packs. Without dpkg-shlibdeps the DEB generator says so in one line and
# goes on, and the package's Depends names no library at all: it would install without Qt.
if(CPACK_GENERATOR STREQUAL "DEB")
  # A program is found only where it may be run, as the DEB generator looks for it.
  cmake_policy(SET CMP0109 NEW)
  find_program(GRIMSTOL_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT GRIMSTOL_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is missing: without it the package would depend on none of "
      "the libraries the game needs. Install dpkg-dev (as root: apt-get install dpkg-dev) and run cpack again.")
  endif()
endif()
