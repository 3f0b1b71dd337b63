# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
# The Windows window program and the console program: their icon, version information and
# manifest as resource scripts, and the zip that ships them (target orvane-config-zip). Included
# from app/CMakeLists.txt.
set(windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
string(JOIN "," ORVANE_VERSION_COMMAS ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR}
       ${PROJECT_VERSION_PATCH} 0)
string(REPLACE "," "." ORVANE_VERSION_QUAD ${ORVANE_VERSION_COMMAS})
set(ORVANE_ICON ${CMAKE_CURRENT_BINARY_DIR}/orvane-config.ico)
set(ORVANE_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/orvane-config.manifest)

# The .ico is made from the same 32 x 32 picture as the window's icon.
add_custom_command(OUTPUT ${ORVANE_ICON}
    COMMAND ${windows_dir}/png-to-ico ${PROJECT_SOURCE_DIR}/resources/orvane-config.png
            ${ORVANE_ICON}
    DEPENDS ${windows_dir}/png-to-ico ${PROJECT_SOURCE_DIR}/resources/orvane-config.png
    VERBATIM)
configure_file(${windows_dir}/orvane-config.manifest.in ${ORVANE_MANIFEST} @ONLY)
enable_language(RC)
# One script each, named for its file: the window links Qt, the console program does not.
function(orvane_add_resources target file_name licences)
    set(ORVANE_FILE_NAME ${file_name})
    set(ORVANE_LICENCES "${licences}")
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${file_name}.rc)
    configure_file(${windows_dir}/orvane-config.rc.in ${script} @ONLY)
    target_sources(${target} PRIVATE ${script})
    set_source_files_properties(${script} PROPERTIES
        OBJECT_DEPENDS "${ORVANE_ICON};${ORVANE_MANIFEST}")
endfunction()
orvane_add_resources(orvane-config-builder orvane-config.exe "MIT License; Qt under the LGPL 3.")
orvane_add_resources(orvane-config orvane-config.com "MIT License.")

# The zip: both programs, the licences, and what a user needs to relink the window program with
# another build of Qt (it links Qt statically; the console program has no Qt). Its link line is
# taken from the build itself, so the Ninja generator is needed.
add_custom_target(orvane-config-zip
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:orvane-config-builder>
            -DCONSOLE_EXE=$<TARGET_FILE:orvane-config> -DBUILD=${CMAKE_BINARY_DIR}
            -DNINJA=${CMAKE_MAKE_PROGRAM} -DSTRIP=${CMAKE_STRIP} -DSOURCE=${PROJECT_SOURCE_DIR}
            -DQT=${QT6_INSTALL_PREFIX} -DNAME=orvane-config-windows-x64
            -P ${windows_dir}/make-zip.cmake
    DEPENDS orvane-config-builder orvane-config ${windows_dir}/make-zip.cmake ${windows_dir}/write-zip
    VERBATIM)
