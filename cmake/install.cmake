# What `cmake --install` puts where, and the Debian package made from it (scripts/package.sh).
set(TKV_PACKAGE_MAINTAINER "TKV-3/80 developers <tkv3-80@example.com>" CACHE STRING
    "Maintainer named in the Debian package and its changelog")
set(TKV_DATA ${CMAKE_SOURCE_DIR}/data)
set(TKV_FULL_DATADIR ${CMAKE_INSTALL_FULL_DATADIR})

# The desktop entry and the icon in the sizes the icon theme looks for.
install(FILES ${TKV_DATA}/tkv3-80.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TKV_DATA}/icons/tkv3-80.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${TKV_DATA}/icons/${size}/tkv3-80.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The udev rule, as an example: it works only once a site copies it to /etc/udev/rules.d.
install(FILES ${TKV_DATA}/udev/60-tkv3-reader.rules DESTINATION ${CMAKE_INSTALL_DATADIR}/tkv3-80/udev)

# Manual pages, with this build's version and folders filled in, compressed as Debian wants them.
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(page tkv3-80.1 tkv3-term.1)
  configure_file(${TKV_DATA}/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_BINARY_DIR}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND tkv_man_pages ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${tkv_man_pages})
install(FILES ${tkv_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package's documents: README, the copyright file and the package changelog.
set(TKV_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/tkv3-80)
install(FILES README.md ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${TKV_DOCDIR})
# The date is the build's (or SOURCE_DATE_EPOCH's, for a reproducible package).
string(TIMESTAMP TKV_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in
               ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
          > ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz DESTINATION ${TKV_DOCDIR})

# The Debian package: `cpack` in a build folder (scripts/package.sh does it all). Dependencies
# come from the shared libraries the programs actually link (dpkg-shlibdeps), plus the plugin
# below.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tkv3-80)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TKV_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration of electronic personal dosimeters")
# The extended description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"TKV-3/80 configures electronic personal radiation dosimeters of the KEL-20
and KEL-20/30 (KEL-22/32) families through a TKV-3 reader on a serial port:
it identifies the dosimeter, reads and edits its configuration, writes it
back, resets the dose, calibrates, prints reports and certificates, and
applies preset sets.

The package holds the program tkv3-80, the service console tkv3-term, a
built-in reader simulator for training and trials, and an example udev rule
for USB serial adapters.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its X11 (xcb) platform plugin at run time, which no linked library names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})  # /usr from scripts/package.sh
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
