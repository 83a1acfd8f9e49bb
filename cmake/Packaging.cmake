# The Debian package, made by CPack from the install rules above:
#   cpack --config <build>/CPackConfig.cmake    ->  tessera_<version>_<arch>.deb
# dpkg-shlibdeps works out the libraries the programs link (Qt 6 base and
# multimedia, the C++ runtime); the fonts are named here, as nothing links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessera)
set(CPACK_PACKAGE_CONTACT "Tessera maintainers <maintainers@tessera.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TESSERA_SUMMARY}")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Tessera shows the user's photos centred or floating over tiles, a plain"
    "colour or a starfield, as a monthly wall calendar, or as a Game of Life"
    "mosaic of thumbnails. It runs as an XScreenSaver display mode (tessera /s)"
    "and has its own setup panel and photo arrangement editor (tessera /c)."
    "tessera-install makes its installation folder of photos from the user's"
    "picture folders, and keeps it in step with them, or from generated demo"
    "photos.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Arial and Times New Roman of the design are served by Liberation Sans and Serif.
# The Wayland canvas uses Qt's private platform interface, which holds only for
# the very Qt version built against.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, qt6-image-formats-plugins, qt6-base-abi (= ${Qt6_VERSION})")
# Qt's Wayland platform, for the saver and the windows on Wayland desktops.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# The package's copyright file, in Debian's machine-readable form, carries the
# holder and the licence text of LICENSE; the licence is the one Debian calls
# Expat (the MIT licence).
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n+(Permission.*)$")
    message(FATAL_ERROR "LICENSE: no copyright line followed by the permission notice")
endif()
set(TESSERA_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" license_text)
# One space before each line, and " ." for each empty one.
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text " ${license_text}")
set(TESSERA_LICENSE_TEXT "${license_text}")
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tessera)
configure_file(data/copyright.in copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${doc_dir})
# A native package's changelog is changelog.gz.
tessera_gzip(changelog ${PROJECT_SOURCE_DIR}/data/changelog)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})

include(CPack)
