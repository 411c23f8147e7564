# What `cmake --install` puts on a system, and the Debian package CPack makes of it
# (scripts/package). Only the program and its desktop files are installed: no tests, tools,
# benchmarks, headers or static libraries.

include(GNUInstallDirs)

set(packaging "${PROJECT_SOURCE_DIR}/packaging")
set(generated "${CMAKE_BINARY_DIR}/install-files")

# udev reads rules from /usr/lib/udev/rules.d (and /etc), whatever the prefix: a copy installed
# under /usr/local would never be read, so the folder can be given for such installs.
set(QUENWAVE_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING
    "Folder of the udev rule, relative to the prefix or absolute (/etc/udev/rules.d)")

# The manual names the version; Debian wants it compressed without a time stamp, so the package
# is the same whenever it is built.
configure_file("${packaging}/linux/quenwave.1.in" "${generated}/quenwave.1" @ONLY)
find_program(QUENWAVE_GZIP gzip REQUIRED)
add_custom_command(OUTPUT "${generated}/quenwave.1.gz"
    COMMAND "${QUENWAVE_GZIP}" -9nkf "${generated}/quenwave.1"
    DEPENDS "${generated}/quenwave.1"
    COMMENT "Compressing the manual"
    VERBATIM)

# The application's icon at every size, drawn by the picture generator like the other pictures.
set(app_icons "${generated}/icons")
add_custom_command(OUTPUT "${app_icons}.stamp"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${app_icons}"
    COMMAND lookgen --app-icons "${app_icons}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${app_icons}.stamp"
    DEPENDS lookgen
    COMMENT "Drawing the application's icon"
    VERBATIM)

add_custom_target(quenwave_install_files ALL DEPENDS "${generated}/quenwave.1.gz" "${app_icons}.stamp")
# Whoever builds the program can install it.
add_dependencies(Quenwave quenwave_install_files)

# The build's program is called Quenwave (scripts and tests start it by that name); users type
# the lower-case name, as with every other command.
install(PROGRAMS "$<TARGET_FILE:Quenwave>" DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME quenwave)
# CMake strips only what install(TARGETS) installs; --strip and CPack ask for it here too.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quenwave\")
    endif()")

install(FILES "${packaging}/linux/quenwave.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY "${app_icons}/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES "${generated}/quenwave.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${packaging}/udev/70-quenwave-tarvex.rules" DESTINATION "${QUENWAVE_UDEV_RULES_DIR}")
install(FILES "${packaging}/linux/copyright" "${PROJECT_SOURCE_DIR}/src/resources/fonts/Roboto-LICENSE.txt"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/quenwave")

#==============================================================================
# The Debian package: quenwave_VERSION_ARCH.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenwave)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR Orvisk)
set(CPACK_PACKAGE_CONTACT "Orvisk <quenwave@orvisk.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "control panel and plug-in host of Tarvex USB audio interfaces
Quenwave notices Tarvex interfaces as they are plugged in and removed, drives each one's
hardware matrix mixer, picks the sample rate and buffer size, and exports and imports the
interface's settings. Its plug-in host runs the interface's audio through a rack of LV2 and
VST3 effect plug-ins, with snapshots, cues and projects.")

# The libraries the program links come from dpkg-shlibdeps. The framework opens the X11 and JACK
# libraries at run time (dlopen), so those are named here, and without fontconfig's
# configuration and a font no text is drawn at all. Nothing of the build (-dev) belongs here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libx11-6, libxext6, libxinerama1, libxrandr2, libxcursor1, libxrender1, libjack-jackd2-0 | libjack0, fontconfig-config, fonts-dejavu-core | fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jackd2, lv2-plugin")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${packaging}/debian/postinst")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
