// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/ReadCommand.h"

#include "app/ConsoleText.h"
#include "app/ProgramName.h"
#include "config/ConfigReader.h"
#include "config/SaveConfigFile.h"
#include "config/TextEncoding.h"

namespace orvane {

// Reads the whole file and gathers all lines before printing, so a refused file leaves standard
// output empty.
int RunReadCommand(const std::string& path) {
    ConfigValues values;
    // Other exceptions than ConfigFormatError pass to the caller.
    try {
        values = ReadConfigFile(path);
    } catch (const ConfigFormatError& error) {
        PrintText(stderr, std::string(kProgramName) + ": " + WithFinalPeriod(error.what()) + "\n");
        return 1;
    }
    // Gathered as UTF-8 for PrintUtf8Text, hence the decoding of each value from the system's
    // encoding.
    std::string lines;
    for (const FieldDescription& description : kFields)
        lines.append(description.optionName)
            .append(1, '=')
            .append(DecodeSystemText(values[description.field]))
            .append(1, '\n');
    PrintUtf8Text(stdout, lines);
    return 0;
}

} // namespace orvane
