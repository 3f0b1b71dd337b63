# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
# Packs <BUILD>/<NAME>.zip (cmake -P, from the orvane-config-zip target): the stripped window
# program (EXE) and console program (CONSOLE_EXE), the licences, and a relink folder with the
# window program's own objects and its link line, so that a user can link it against another
# build of Qt, as the LGPL asks of a statically linked Qt; the console program links no Qt. The
# zip is reproducible: its times come from SOURCE_DATE_EPOCH.
set(stage ${BUILD}/${NAME})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/licenses ${stage}/relink/objects)

foreach(executable ${EXE} ${CONSOLE_EXE})
    get_filename_component(name ${executable} NAME)
    file(COPY_FILE ${executable} ${stage}/${name})
    execute_process(COMMAND ${STRIP} --strip-all ${stage}/${name} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(COPY_FILE ${SOURCE}/packaging/windows/README-Windows.txt ${stage}/README.txt)
file(COPY_FILE ${SOURCE}/LICENSE ${stage}/licenses/orvane-config-MIT.txt)
# Qt's licence, the GPL it builds on, and the copyright notes of Qt and the libraries it bundles
# (this machine's Qt packages are built from the same source).
file(COPY_FILE /usr/share/common-licenses/LGPL-3 ${stage}/licenses/Qt-LGPL-3.txt)
file(COPY_FILE /usr/share/common-licenses/GPL-3 ${stage}/licenses/GPL-3.txt)
file(COPY_FILE /usr/share/doc/libqt6core6/copyright ${stage}/licenses/Qt-copyright.txt)

# The link line of an executable as the build ran it, in `result`: the tool's objects are
# copied, Qt's paths become $QT.
function(link_line executable result)
    file(RELATIVE_PATH exe_relative ${BUILD} ${executable})
    execute_process(COMMAND ${NINJA} -C ${BUILD} -t commands ${exe_relative}
                    OUTPUT_VARIABLE commands COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "\n$" "" commands "${commands}")
    string(REGEX REPLACE ".*\n" "" link "${commands}")
    string(REGEX REPLACE "^: && " "" link "${link}")
    string(REGEX REPLACE " && :$" "" link "${link}")
    separate_arguments(arguments UNIX_COMMAND "${link}")
    list(POP_FRONT arguments compiler)
    set(line "\"\$CXX\"")
    foreach(argument IN LISTS arguments)
        if(argument MATCHES "^-Wl,--out-implib")
            continue()
        elseif(argument MATCHES "^-o$")
            string(APPEND line " -o")
            set(output_next ON)
            continue()
        elseif(output_next)
            string(APPEND line " \"\$OUT\"")
            set(output_next OFF)
            continue()
        endif()
        if(argument MATCHES "^${QT}/")
            string(REPLACE "${QT}/" "" inside ${argument})
            string(APPEND line " \"\$QT/${inside}\"")
        elseif(argument MATCHES "\\.(obj|a|res)$" AND EXISTS ${BUILD}/${argument})
            string(REGEX REPLACE "[/\\\\]" "_" flat ${argument})
            string(REGEX REPLACE "CMakeFiles_" "" flat ${flat})
            string(REPLACE ".dir_" "_" flat ${flat})
            file(COPY_FILE ${BUILD}/${argument} ${stage}/relink/objects/${flat})
            string(APPEND line " objects/${flat}")
        else()
            string(APPEND line " '${argument}'")
        endif()
    endforeach()
    set(${result} "${line}" PARENT_SCOPE)
endfunction()
link_line(${EXE} link_gui)
file(READ ${SOURCE}/packaging/windows/relink.sh.in relink)
string(REPLACE "@LINK@" "${link_gui}" relink "${relink}")
file(WRITE ${stage}/relink/relink.sh "${relink}")
file(CHMOD ${stage}/relink/relink.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Entries in a fixed order with fixed times, so that the same sources give the same zip.
execute_process(COMMAND ${SOURCE}/packaging/windows/write-zip ${BUILD}/${NAME}.zip ${stage}
                COMMAND_ERROR_IS_FATAL ANY)
file(SIZE ${BUILD}/${NAME}.zip size)
message(STATUS "${BUILD}/${NAME}.zip: ${size} bytes")
