// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/WindowFonts.h"

#include <QFile>
#include <QFontDatabase>

namespace orvane {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

void LoadTahomaIfMissing() {
    // families() is a plain list look-up; hasFamily() would first resolve the name through
    // fontconfig's substitution rules, which costs more than the rest of start-up.
    if (QFontDatabase::families().contains(kTahoma, Qt::CaseInsensitive))
        return;
    for (const char* file :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        if (QFile::exists(QLatin1String(file)))
            QFontDatabase::addApplicationFont(QLatin1String(file));
    }
}

} // namespace

QFont TahomaFont(int pixelSize, bool bold, bool italic) {
    LoadTahomaIfMissing();
    QFont font(kTahoma);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    // The window's texts were fitted to the face's design widths. Windows' default engine (GDI)
    // rounds every glyph's advance to whole hinted pixels, which makes 11-pixel Tahoma text up
    // to 20 pixels wider and breaks the instruction lines. Vertical-only hinting keeps the design
    // advances everywhere: DirectWrite's natural metrics on Windows, FreeType's light hinting on
    // Linux.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

} // namespace orvane
