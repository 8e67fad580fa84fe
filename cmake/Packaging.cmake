# The Debian package valdremo_<version>_<arch>.deb, built by `cpack -G DEB` in a build folder
# (scripts/package.sh configures a release build and runs it). It holds what `cmake --install`
# installs, under /usr.
set(CPACK_PACKAGE_NAME valdremo)
set(CPACK_PACKAGE_VENDOR Kavrintel)
set(CPACK_PACKAGE_CONTACT "Kavrintel <support@kavrintel.example>")
# The control file's Description: the synopsis line, then the extended description, read as it
# is from package-description.txt (CPack indents each line and turns the empty ones into " .").
# CPack writes an apostrophe there as "&apos;", so the text has none.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch converter of PCX images to PNG")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_LIST_DIR}/package-description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # valdremo_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.kavrintel.example/valdremo/")
# Dependencies come from the libraries the binaries link (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
