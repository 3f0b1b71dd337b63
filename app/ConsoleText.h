// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QString>

#include <cstdio>

// Writes text to standard output or standard error (`stream`): in the locale's encoding, or on
// a Windows console as the console's own wide text, so that any path or value reads right.
void PrintText(std::FILE* stream, const QString& text);
