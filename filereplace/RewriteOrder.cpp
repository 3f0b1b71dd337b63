// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/RewriteOrder.h"

#include <thread>
#include <vector>

namespace orvane::filereplace {
namespace {

// Makes `text` the file's content; `changed` tells whether a step that changes the file went
// through before one failed.
std::error_code WriteWholeText(const RewritableFile& file, std::string_view text,
                               std::string_view inertStart, bool& changed) {
    changed = false;
    using Step = std::function<std::error_code()>;
    std::vector<Step> steps;
    if (inertStart.empty() || inertStart.size() > text.size()) {
        steps = {
            [&] { return file.writeAt(text, 0); },
            [&] { return file.resize(text.size()); },
            [&] { return file.sync(); },
        };
    } else {
        const std::size_t head = inertStart.size();
        steps = {
            [&] { return file.writeAt(inertStart, 0); },
            [&] { return file.sync(); },
            [&, head] { return file.writeAt(text.substr(head), head); },
            [&] { return file.resize(text.size()); },
            [&] { return file.sync(); },
            [&, head] { return file.writeAt(text.substr(0, head), 0); },
            [&] { return file.sync(); },
        };
    }
    for (const Step& step : steps) {
        if (const std::error_code error = step())
            return error;
        changed = true;
    }
    return {};
}

} // namespace

std::optional<Failure> RewriteText(const RewritableFile& file, std::string_view bytes,
                                   std::string_view old, std::string_view inertStart) {
    bool changed = false;
    const std::error_code error = WriteWholeText(file, bytes, inertStart, changed);
    if (!error)
        return std::nullopt;
    // The write that failed is what is reported. Putting the old bytes back can fail too (the
    // disk filled meanwhile), and then the file is neither, unless nothing had changed yet.
    bool putBackChanged = false;
    if (WriteWholeText(file, old, inertStart, putBackChanged) && (changed || putBackChanged))
        return Failure::Unrestored(error);
    return Failure::Writing(error);
}

Patience::Patience(const Pause& pause) : pause_(pause), start_(std::chrono::steady_clock::now()) {}

// Counted as well as timed: a pause that returns early still ends the wait in time.
std::error_code Patience::Wait() {
    if (waited_ >= kLongestWait || std::chrono::steady_clock::now() - start_ >= kLongestWait)
        return make_error_code(Refusal::InUse);
    waited_ += kStep;
    if (!pause_)
        std::this_thread::sleep_for(kStep);
    else if (!pause_(kStep))
        return std::make_error_code(std::errc::operation_canceled);
    return {};
}

} // namespace orvane::filereplace
