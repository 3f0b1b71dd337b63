// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QIcon>

namespace orvane {

// The tool's icon at every size it is drawn for: the window's own 32 px picture and the theme's
// pictures from 16 to 256 px, so that panels, docks and task switchers need not scale one.
QIcon ApplicationIcon();

} // namespace orvane
