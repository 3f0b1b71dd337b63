// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QPushButton>

namespace orvane {

// A flat push button: a light face with a dark outline, an inner frame in the hot-track colour
// while the mouse pointer is over it, and one in a light tint of the highlight colour while it
// has the keyboard focus. Space or Enter presses it when it has the focus. The caption is drawn
// in a fixed dark colour, readable on the fixed face under any system palette.
class FlatButton : public QPushButton {
    Q_OBJECT

public:
    FlatButton(const QString& caption, QWidget* parent);

    static constexpr QRgb kFace = 0xF4F4F0;
    static constexpr QRgb kHighlight = 0x6A8DF4;
    static constexpr QRgb kHotTrack = 0xFFC73C;
    // The face is fixed and light, so its caption is fixed and dark whatever the system palette.
    static constexpr QRgb kCaption = 0x000000;
    static constexpr QRgb kDisabledCaption = 0xBEBEBE;

    // The inner frame colours: a shade of the hot-track colour and a tint of the highlight's hue.
    static QColor HotFrameColour();
    static QColor FocusFrameColour();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace orvane
