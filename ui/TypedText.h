// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QString>

#include <string>

namespace orvane {

// The window's texts as the core takes them. Text that UTF-8 cannot hold (a lone surrogate) is
// left unreadable, never changed, so that the value is refused naming its field.
std::string Utf8Text(const QString& text);

// A path as the system names the file: native bytes on POSIX (Qt's file-name encoding), UTF-8 on
// Windows.
std::string SystemFileName(const QString& path);

// A path from the save dialog as the system names the file. Throws SaveError when the name holds
// characters that this system cannot write in a file name (bytes that the file-name encoding
// could not show reached Qt as U+FFFD), as the file would be saved under another name.
std::string FileNameOf(const QString& path);

} // namespace orvane
