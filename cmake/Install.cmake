# What an installation holds: both programs, their manual pages (compressed,
# as Debian expects), the sample styles and bulletin, and the licence. Used by
# `cmake --install`, `make install` and the Debian package alike.
include(GNUInstallDirs)

install(TARGETS placardo borduro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Files that are installed compressed are made in the build folder when
# placardo is built, so that whoever builds the programs can install them.
find_program(BBS_GZIP gzip)
add_custom_target(compressed_files ALL)
add_dependencies(placardo compressed_files)

# Installs SOURCE (relative to the source folder) compressed as NAME.gz into
# DESTINATION, or as it stands when gzip is missing.
function(bbs_install_compressed source name destination)
  if(NOT BBS_GZIP)
    install(FILES ${source} DESTINATION ${destination} RENAME ${name})
    return()
  endif()
  set(output ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
  # -n leaves the name and time stamp out, so that the bytes depend only on
  # the contents and the package builds reproducibly.
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
                     COMMAND ${BBS_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/${source} > ${output}
                     DEPENDS ${CMAKE_SOURCE_DIR}/${source}
                     VERBATIM)
  string(MAKE_C_IDENTIFIER "compressed_${name}" target)
  add_custom_target(${target} DEPENDS ${output})
  add_dependencies(compressed_files ${target})
  install(FILES ${output} DESTINATION ${destination})
endfunction()

foreach(page placardo.1 borduro.1)
  bbs_install_compressed(man/${page} ${page} ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# Samples to start from: copy them into the folder placardo runs in.
set(BBS_SAMPLES_DIR ${CMAKE_INSTALL_DATADIR}/placardo)
install(FILES demo/TWIN.STY demo/GLOW.STY DESTINATION ${BBS_SAMPLES_DIR}/styles)
install(FILES demo/BULLETIN.TXT DESTINATION ${BBS_SAMPLES_DIR}/examples)

# Shell completion of both programs, where bash-completion looks for it by
# the command's name (below /usr/local/share too, through XDG_DATA_DIRS).
install(FILES packaging/bash-completion/placardo packaging/bash-completion/borduro
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The nightly job as a systemd service and timer, an example to copy beside
# the crontab line of the README.
install(FILES packaging/systemd/placardo-bulletin.service packaging/systemd/placardo-bulletin.timer
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The licence: a Debian package carries it in its machine-readable copyright
# file, with the package's changelog beside it and its notes for lintian;
# other installations carry LICENSE itself.
option(BBS_DEBIAN_PACKAGE "Install the Debian copyright and changelog files instead of LICENSE" OFF)
if(BBS_DEBIAN_PACKAGE)
  install(FILES packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  bbs_install_compressed(packaging/debian/changelog changelog.Debian ${CMAKE_INSTALL_DOCDIR})
  # The compiler's version notes (.comment) are of no use in an installed
  # program; Debian's packaging tools take them out too.
  if(CMAKE_OBJCOPY)
    foreach(program placardo borduro)
      install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)")
    endforeach()
  endif()
  install(FILES packaging/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME placardo)
else()
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
