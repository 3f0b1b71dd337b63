// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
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
    Folder,      // the name is a folder (where the system's own text does not say so)
    InUse,       // another program kept the file for longer than a save waits for it
    TooLarge,    // a file to rewrite where it stands is larger than kLargestRewrite
    ForeignLink, // a link on the path belongs to another user (Failure::link says which)
};

// The largest old file that is rewritten where it stands: its bytes are held to be put back if
// writing fails. A configuration file is a few kilobytes.
inline constexpr std::size_t kLargestRewrite = std::size_t(1) << 20;

// How long a save waits for another program to let go of the file before it fails with
// Refusal::InUse, having changed nothing.
inline constexpr std::chrono::milliseconds kLongestWait{3000};

// Called between attempts while another program holds the file: waits about `step` and returns
// whether to go on waiting. A save given none sleeps, and a signal ends its wait. A wait that is
// ended fails with std::errc::operation_canceled, having changed nothing.
using Pause = std::function<bool(std::chrono::milliseconds step)>;

const std::error_category& RefusalCategory();
// The standard library finds this by its name, as it does std::make_error_code.
std::error_code make_error_code(Refusal refusal); // NOLINT(readability-identifier-naming)

// A refusal of a name in a kernel interface file system (/proc, /sys and the like), whose files
// are the kernel's settings and not a place for a file: the value is the file system's magic
// number, and message() gives its short name ("proc", "sysfs").
const std::error_category& KernelFileSystemCategory();

// Rights that the file is given as it takes its name, in place of a new file's defaults or of
// what the replaced file had: exactly these bits, set-ID bits included, or the save is refused
// before anything changes. Never wider than asked at any moment, and the old rights are put back
// when a save fails. POSIX only: on Windows they must be empty.
struct Rights {
    std::optional<unsigned> group; // a group ID this process may give
    std::optional<unsigned> mode;  // permission bits, 07777 at most
};

#ifndef _WIN32
// Whether this process may give a file `group`: the superuser any, others one they are in.
bool MayGiveGroup(unsigned group);
#endif

// Why and when a replacement stopped.
struct Failure {
    // Before writing began nothing was changed. Once it had begun, the file holds its old bytes
    // wherever they could be kept, or the new ones when only the final sync failed. Unrestored:
    // writing in place failed and the old bytes could not be put back either (a disk filled
    // meanwhile): the file holds neither, and begins with the inert start.
    enum class Stage { BeforeWriting, Writing, Unrestored };
    Stage stage;
    // std::system_category(): errno on POSIX, a Win32 error code on Windows; or a Refusal.
    std::error_code reason;
    // For Refusal::ForeignLink: the link as the path reached it, and the user who owns it: a
    // user ID on POSIX, a name in UTF-8 on Windows (DOMAIN\user, or the SID's text).
    std::filesystem::path link{};
    unsigned linkOwner = 0;
    std::string linkOwnerName{};

    static Failure Before(std::error_code reason) { return {Stage::BeforeWriting, reason}; }
    static Failure Writing(std::error_code reason) { return {Stage::Writing, reason}; }
    static Failure Unrestored(std::error_code reason) { return {Stage::Unrestored, reason}; }
};

// Replaces the file at `path` with `bytes`, or creates it, so that a failure never leaves a
// half-written or lost file behind, and a replaced file stays the same file to everyone who uses
// it. `path` holds native bytes on POSIX and UTF-16 on Windows; a relative one is taken from the
// current folder. Returns nothing on success. A symbolic link on the path, the last name or a
// folder, is followed only when it belongs to this user or to the superuser (on Windows a
// symbolic link, junction or mount point, and the administrators): another user's link is
// refused with Refusal::ForeignLink, whatever folder it is in.
//
// Where the file must be rewritten where it stands (it has other names), the first change is
// `inertStart` written over the start of the old bytes, which must make whatever follows it inert
// to the file's reader (no longer than `bytes`), and the start of `bytes` is written over it last.
// At every moment the file then holds the old bytes, the new ones, or bytes that begin with
// `inertStart`. While another program holds the file, the save waits through `pause`.
[[nodiscard]] std::optional<Failure> Replace(const std::filesystem::path& path,
                                             std::string_view bytes,
                                             std::string_view inertStart = {},
                                             const Pause& pause = {}, const Rights& rights = {});

// Creates the file at `path` with `bytes` as Replace creates a new one, but never replaces
// anything: when the name is taken (by a file, a folder, a device or a link that leads nowhere),
// before writing or while it goes on, it fails with std::errc::file_exists before the name is
// touched, and what is there is left as it was.
[[nodiscard]] std::optional<Failure> CreateNew(const std::filesystem::path& path,
                                               std::string_view bytes, const Rights& rights = {});

// Reads the start of the file at `path`, as Replace would find it (a link only of this user or
// the superuser, on any name of the path) and only if it is a regular file: at most `most`
// bytes, into `bytes`, so that a read is bounded whatever the file's size. Nothing is locked or
// changed; a named pipe or a device is never opened.
[[nodiscard]] std::optional<Failure> ReadStart(const std::filesystem::path& path, std::size_t most,
                                               std::string& bytes);

} // namespace orvane::filereplace

template <> struct std::is_error_code_enum<orvane::filereplace::Refusal> : std::true_type {};
