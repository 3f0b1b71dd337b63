// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "config/SystemErrorText.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <string>
#include <vector>
#endif

namespace orvane {
namespace {

#ifdef Q_OS_WIN
QString UntrimmedText(int code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text;
    if (length != 0 && buffer != nullptr)
        text = QString::fromWCharArray(buffer, int(length));
    ::LocalFree(buffer);
    if (text.isEmpty())
        text = QStringLiteral("System error %1").arg(DWORD(code));
    return text;
}
#else
// Text from the C library comes in the locale's encoding, which need not be UTF-8.
QString FromLocaleText(const char* text) {
    const char* codeset = ::nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0)
        return QString::fromUtf8(text);
    const iconv_t converter = ::iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(text);
    std::string in(text);
    std::vector<char> out(in.size() * 4 + 4);
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    const std::size_t converted = ::iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
    ::iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1))
        return QString::fromLatin1(text);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size() - outLeft));
}

// strerror() speaks the user's language.
QString UntrimmedText(int code) {
    return FromLocaleText(std::strerror(code));
}
#endif

} // namespace

QString SystemErrorText(int code) {
    return TrimSystemText(UntrimmedText(code));
}

QString TrimSystemText(QString text) {
    while (!text.isEmpty()) {
        const QChar last = text.back();
        if (last != u' ' && last != u'.' && last.category() != QChar::Other_Control)
            break;
        text.chop(1);
    }
    return text;
}

} // namespace orvane
