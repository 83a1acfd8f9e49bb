# The Debian package, made by CPack from the install rules above:
#   cpack --config <build>/CPackConfig.cmake    ->  tessera_<version>_<arch>.deb
# dpkg-shlibdeps works out the libraries the programs link (Qt 6 base and
# multimedia, the C++ runtime); the fonts are named here, as nothing links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessera)
set(CPACK_PACKAGE_CONTACT "Tessera maintainers <maintainers@tessera.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo screen saver with a wall calendar")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "${TESSERA_MODULE_DESCRIPTION}: shows the user's photos centred or floating over"
    "tiles, a plain colour or a starfield, as a monthly wall calendar, or as a Game"
    "of Life mosaic of thumbnails. It runs as an XScreenSaver display mode"
    "(tessera /s) and has its own setup panel and photo arrangement editor"
    "(tessera /c). tessera-install makes its installation folder of photos from the"
    "user's picture folders, and keeps it in step with them, or from generated"
    "demo photos.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Arial and Times New Roman of the design are served by Liberation Sans and Serif.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
