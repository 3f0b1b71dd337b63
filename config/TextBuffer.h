#pragma once

#include <string>
#include <vector>

namespace orvane {

// An ordered list of lines. Its serialised form is every line followed by CR LF, the last one
// included, with nothing before or after.
class TextBuffer {
public:
    void Clear() { lines_.clear(); }
    void Append(std::string line) { lines_.push_back(std::move(line)); }
    const std::vector<std::string>& Lines() const { return lines_; }
    std::string Serialized() const;

private:
    std::vector<std::string> lines_;
};

} // namespace orvane
