# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
# Debian's build flags for a package (ORVANE_DEBIAN_BUILD_FLAGS), as dpkg-buildflags gives them
# with every hardening feature on. Run in the source folder, its file-prefix map takes that folder
# to ".". Debian 12's dpkg predates the stack clash and control-flow protection features, so
# their flags are added as later versions add them on amd64. Debian 12's C library start files
# carry no control-flow marks, which would drop the executable's; the linker is told to keep them.
find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags REQUIRED)
foreach(name CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS_EXECUTABLE} --get ${name}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE debian_${name} OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    foreach(flag -fstack-clash-protection -fcf-protection)
        if(NOT " ${debian_CXXFLAGS} " MATCHES " ${flag} ")
            string(APPEND debian_CXXFLAGS " ${flag}")
        endif()
    endforeach()
    string(APPEND debian_LDFLAGS " -Wl,-z,ibt -Wl,-z,shstk")
endif()
string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS}")
message(STATUS "Debian build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} ${debian_LDFLAGS}")
