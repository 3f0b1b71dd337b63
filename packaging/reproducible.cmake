# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
# Builds that give the same bytes in any folder and at any time (ORVANE_REPRODUCIBLE): the source
# and build folders are mapped out of everything compiled (debug information, __FILE__), and the
# Windows executable carries no link time. Times come from SOURCE_DATE_EPOCH, which
# scripts/build-windows sets to the last commit's time: rcc takes the resources' times from it and
# make-zip.cmake the zip entries' times. The Debian package does without this: dpkg-buildflags
# maps its folder and dpkg-buildpackage takes the time from debian/changelog.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # The last matching map wins, so the build folder (often inside the source) comes last.
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                        -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(LINKER:--no-insert-timestamp)
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    message(WARNING "SOURCE_DATE_EPOCH is not set: the resources' and the package's times will "
                    "be the build's (scripts/build-windows sets it)")
endif()
