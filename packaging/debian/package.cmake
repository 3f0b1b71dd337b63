# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
# The Debian package (cpack -G DEB in the build folder). Its copyright file, changelog and manual
# page are installed by resources/.
set(CPACK_PACKAGE_NAME orvane-config-builder)
set(CPACK_PACKAGE_VENDOR "Orvane Team")
set(CPACK_PACKAGE_CONTACT "Orvane developers <dev@orvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "config.php writer for Orvane clan web sites")
# Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack would XML-escape.
file(READ ${CMAKE_CURRENT_LIST_DIR}/description.txt CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_HOMEPAGE_URL "https://orvane.example/")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Qt libraries come from the executable's shared-library needs; the platform plugins and
# the Tahoma-compatible face are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wine")
include(CPack)

# The executable as Debian's packaging helpers strip it: without the compilers' notes, which
# nothing reads (the .comment section).
if(UNIX AND NOT APPLE)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:orvane-config>\"
        COMMAND_ERROR_IS_FATAL ANY)")
endif()
