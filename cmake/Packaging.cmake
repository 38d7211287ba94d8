# The Debian package: `cpack -G DEB` in the build folder. scripts/package-check.sh
# builds, installs, starts and removes it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wasserstoff)
set(CPACK_PACKAGE_VENDOR "${WASSERSTOFF_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${WASSERSTOFF_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching tool: Schrödinger equation of hydrogen-like ions")
set(CPACK_PACKAGE_DESCRIPTION
    "Solves the radial Schrödinger equation of hydrogen and of the ions He⁺, Li²⁺,
Be³⁺ and B⁴⁺ (s states) step by step and plots the shell probability W(r) or
the wave function ψ(r). Students guess an energy and see whether W(r) dies
away (an eigenvalue) or runs away. The program speaks English on an English
desktop and German otherwise.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${WASSERSTOFF_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not show: Qt's German texts (the buttons of the
# boxes, the file dialog) and the narrow face of the plots' labels. The
# program's English texts are inside it, and Qt's own are English already.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation")
include(CPack)
