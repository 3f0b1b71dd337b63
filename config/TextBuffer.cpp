/*
 * Joins a buffer's lines into one string, summing the lengths first so that a single reservation
 * covers the whole text.
 */
#include "config/TextBuffer.h"

namespace orvane {

std::string TextBuffer::Serialized() const {
    static constexpr std::string_view kLineEnd = "\r\n";
    std::size_t size = 0;
    for (const auto& line : lines_)
        size += line.size() + kLineEnd.size();
    std::string text;
    text.reserve(size);
    for (const auto& line : lines_) {
        text += line;
        text += kLineEnd;
    }
    return text;
}

} // namespace orvane
