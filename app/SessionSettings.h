// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QTemporaryDir>

// The tool keeps nothing between runs, yet Qt's file dialog reads and writes its history and
// last folder in the user's Qt settings. While this object lives, Qt's settings of every scope
// live in a private folder of its own that is removed with it; create it before any window
// and let it outlast them all (the dialog writes when it is destroyed).
class SessionSettings {
public:
    SessionSettings();

private:
    QTemporaryDir folder_;
};
