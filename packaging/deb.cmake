# The Debian package, made by CPack's DEB generator: the install rules above
# are the one list of what is installed, and CPack reads the project's
# version and runs dpkg-shlibdeps for the dependencies, so no debian/
# folder restates either. The package is Debian-native (no revision), as
# the project is its own upstream.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME imagesaver)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ORBEL_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORBEL_DEB_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xscreensaver)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture slide-show screen saver with animated transitions")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ImageSaver runs a picture saver: a slide show of the saver's pictures, each
entering through one of 127 animated transitions, with captions, a
background colour or picture and background music, as the saver's
settings file sets them.
.
This package holds imagesaver, which shows a saver full screen, in a
window or as an XScreenSaver hack, its settings dialog
imagesaver-settings, orbeltool, the command-line tool for saver authors,
and a demo saver.")

# Absolute destinations (the hack description) land in the package, not on
# this machine: install into a staging root with DESTDIR under /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The same permissions whatever the umask of the machine that builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
