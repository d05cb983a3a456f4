# The Debian package ruziv_<version>_amd64.deb, made by CPack from the installed tree (the
# version is the project's): dependencies from the shared libraries actually linked
# (dpkg-shlibdeps), plus what the program loads by name or needs at run time (SQLCipher, Qt's
# platform plugins and Japanese catalogues, the fonts of the report); the copyright and the
# changelog under share/doc/ruziv.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND ${GZIP} -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
    VERBATIM)
add_custom_target(package-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION share/doc/ruziv)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ruziv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ruziv developers <ruziv-dev@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flood routing of rainwater detention ponds and storage pipes")
# the long description (CPack puts the summary above it and indents it)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ruziv checks the hydraulics of a rainwater detention pond or a buried storage
pipe: the engineer enters a catchment, a design storm, extra inflows, the
outlets (orifices, spillway, pump) and the pond's stage-area table; the
program routes the storm through the facility, shows the maxima and detention
times, and prints or exports the calculation report (PDF, docx, xlsx, CSV).
Its windows, messages and report are Japanese.

The package holds the program ruziv, the command-line tool ruziv-cli, their
manual pages, example cases, the desktop entry and the case-file type (*.skd).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# our own libraries, where dpkg-shlibdeps (run in the package root) finds them
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${RUZIV_INSTALL_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsqlcipher0, qt6-qpa-plugins, qt6-translations-l10n, fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-liberation2, fonts-urw-base35")
# xdg-open shows an exported workbook or PDF in the desktop's application when the user asks
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
