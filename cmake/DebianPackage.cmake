# A Debian package of the installation (cmake/Install.cmake): `make package`
# configures a build folder of its own for it (hardening flags, the Debian
# copyright and changelog) and runs cpack -G DEB there.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "placardo")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The first packaging of this upstream version; the changelog's newest entry
# carries the same version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_CONTACT "Placardo developers <placardo@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/placardo/placardo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "BBS bulletin display generator and frame-style editor")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "placardo frames a plain bulletin text written by the SysOp of a bulletin board\n"
       "system in a decorative border and writes the ANSI, MONO and TEXT display files\n"
       "that callers see. borduro designs further frame styles for it. Both are\n"
       "keyboard-driven full-screen programs for an 80 x 25 terminal.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# placardo offers sensible-editor as the editor when none is set; the
# libraries it links are added by dpkg-shlibdeps. ncursesw is opened when a
# full-screen program starts (dlopen: platform/terminal/curses_library.h),
# so dpkg-shlibdeps does not see it; the programs need it all the same.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "sensible-utils, libncursesw6 (>= 6)")
# Terminal descriptions beyond the few of ncurses-base (screen-256color ...).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ncurses-term")
# `placardo show --png` opens libansilove when it draws a picture (dlopen),
# so dpkg-shlibdeps does not see it.
if(ANSILOVE_INCLUDE_DIR AND ANSILOVE_LIBRARY AND BBS_PNG)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libansilove1")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
include(CPack)
