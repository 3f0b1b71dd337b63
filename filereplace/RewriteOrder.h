// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/ReplaceFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

namespace orvane::filereplace {

// The three operations that rewriting an open file where it stands needs, as each platform's
// file calls give them.
struct RewritableFile {
    std::function<std::error_code(std::string_view bytes, std::uint64_t offset)> writeAt;
    std::function<std::error_code(std::uint64_t size)> resize;
    std::function<std::error_code()> sync; // to the disk, data and size
};

// Makes `bytes` the whole content of the file that holds `old`, in the order that keeps it safe
// at every moment, a crash included: `inertStart` over the first bytes and synced, the rest of
// the new bytes behind it, the size, synced, and the new bytes' own start last, synced. A reader
// finds the old bytes, the new ones, or bytes that begin with `inertStart`, never old bytes after
// new ones. (A text shorter than `inertStart` is written as it is.) If a step fails, `old` is put
// back the same way: Failure::Writing, or Failure::Unrestored when that failed too, the file then
// beginning with `inertStart`.
[[nodiscard]] std::optional<Failure> RewriteText(const RewritableFile& file, std::string_view bytes,
                                                 std::string_view old, std::string_view inertStart);

// How long a save has waited for other programs to let go of the file.
class Patience {
public:
    // Between two attempts while another program holds the file.
    static constexpr std::chrono::milliseconds kStep{50};

    // Waits through `pause`; without one, sleeps.
    explicit Patience(const Pause& pause);

    // Waits one step before the next attempt. Instead, the reason to give up, having changed
    // nothing: Refusal::InUse once the file has been held for kLongestWait, or
    // std::errc::operation_canceled when the pause ended the wait.
    [[nodiscard]] std::error_code Wait();

private:
    const Pause& pause_;
    const std::chrono::steady_clock::time_point start_;
    std::chrono::milliseconds waited_{0};
};

} // namespace orvane::filereplace
