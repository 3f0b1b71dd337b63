// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "config/TextEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace orvane {

std::string EncodeValue(const QString& text, std::string_view caption) {
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(text);
    // Some code pages map a character they lack to a look-alike without reporting an error;
    // decoding the bytes again shows that too.
    // ConvertInitialBom: a value may well begin with U+FEFF; the decoder must not drop it.
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
    const QString readBack = decoder.decode(bytes);
    if (encoder.hasError() || decoder.hasError() || readBack != text) {
        throw EncodingError("The value of \"" + std::string(caption) +
                            "\" holds a character that this system's text encoding cannot "
                            "store, so the file was not saved");
    }
    return bytes.toStdString();
}

namespace {

QString Decode(std::string_view bytes, QStringConverter::Encoding encoding) {
    // Stateless: a sequence cut off at the end is an error, not the start of more input.
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom |
                                         QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError())
        text += QChar(0xDC00); // what no 8-bit encoding stores
    return text;
}

} // namespace

QString DecodeSystemText(std::string_view bytes) {
    return Decode(bytes, QStringConverter::System);
}

QString DecodeUtf8Text(std::string_view bytes) {
    return Decode(bytes, QStringConverter::Utf8);
}

ConfigValues EncodeConfigValues(const FieldMap<QString>& texts) {
    ConfigValues values;
    for (Field field : kAllFields)
        values[field] = EncodeValue(texts[field], Caption(field));
    return values;
}

} // namespace orvane
