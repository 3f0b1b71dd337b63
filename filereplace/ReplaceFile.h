// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace orvane::filereplace {

// Reasons of the module's own, where the system has no error code: the name is taken by
// something that is not a regular file, and nothing is ever written to it.
enum class Refusal {
    Device = 1,
    NamedPipe,
    Socket,
    SpecialFile, // any other kind that is not a regular file
};

const std::error_category& RefusalCategory();
std::error_code make_error_code(Refusal refusal);

// A refusal of a name in a kernel interface file system (/proc, /sys and the like), whose files
// are the kernel's settings and not a place for a file: the value is the file system's magic
// number, and message() gives its short name ("proc", "sysfs").
const std::error_category& KernelFileSystemCategory();

// Why and when a replacement stopped.
struct Failure {
    // Before writing began nothing was changed. Once it had begun, the file holds its old bytes
    // wherever they could be kept, or the new ones when only the final sync failed.
    enum class Stage { BeforeWriting, Writing };
    Stage stage;
    // std::system_category(): errno on POSIX, a Win32 error code on Windows; or a Refusal.
    std::error_code reason;

    static Failure Before(std::error_code reason) { return {Stage::BeforeWriting, reason}; }
    static Failure Writing(std::error_code reason) { return {Stage::Writing, reason}; }
};

// Replaces the file at `path` with `bytes`, or creates it, so that a failure never leaves a
// half-written or lost file behind, and a replaced file stays the same file to everyone who uses
// it. `path` holds native bytes on POSIX and UTF-16 on Windows; a relative one is taken from the
// current folder. Returns nothing on success.
//
// Where the file must be rewritten where it stands (it has other names), the first change is
// `inertStart` written over the start of the old bytes, which must make whatever follows it inert
// to the file's reader (no longer than `bytes`), and the start of `bytes` is written over it last.
// At every moment the file then holds the old bytes, the new ones, or bytes that begin with
// `inertStart`.
[[nodiscard]] std::optional<Failure> ReplaceFile(const std::filesystem::path& path,
                                                 std::string_view bytes,
                                                 std::string_view inertStart = {});

// Creates the file at `path` with `bytes` as ReplaceFile creates a new one, but never replaces
// anything: when the name is taken (by a file, a folder, a device or a link that leads nowhere),
// before writing or while it goes on, it fails with std::errc::file_exists before the name is
// touched, and what is there is left as it was.
[[nodiscard]] std::optional<Failure> CreateNewFile(const std::filesystem::path& path,
                                                   std::string_view bytes);

} // namespace orvane::filereplace

template <> struct std::is_error_code_enum<orvane::filereplace::Refusal> : std::true_type {};
