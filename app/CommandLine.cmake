# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
# The command line of orvane-config (--help, --version, refused arguments, no display), handled
# in plain C++ before the GUI starts. Included by the app and by the tests; defined once.
include_guard(GLOBAL)
add_library(orvane_command_line STATIC ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp)
target_compile_definitions(orvane_command_line PRIVATE ORVANE_VERSION="${PROJECT_VERSION}")
target_link_libraries(orvane_command_line PRIVATE ${CMAKE_DL_LIBS})
# Plain C++: no Qt code generators.
set_target_properties(orvane_command_line PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
