// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/PathWalk.h"

#include "filereplace/ReplaceFile.h"
#include "filereplace/windows/Accounts.h"
#include "filereplace/windows/LinkPath.h"
#include "filereplace/windows/OwnerRules.h"
#include "filereplace/windows/SystemError.h"
#include "filereplace/windows/UniqueHandle.h"

#include <cstddef>
#include <cstring>
#include <vector>
#include <winioctl.h>

namespace orvane::filereplace::windows {
namespace {

// Windows' own limit on reparse points followed in one open.
constexpr int kMostLinks = 63;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The start of a reparse point's data for symbolic links and junctions, as FSCTL_GET_REPARSE_POINT
// returns it; the names follow in the path buffer.
struct ReparseHeader {
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    WORD substituteOffset;
    WORD substituteLength;
    WORD printOffset;
    WORD printLength;
};
constexpr DWORD kSymbolicLinkRelative = 1; // SYMLINK_FLAG_RELATIVE

// A reparse point as the walk needs it.
struct Link {
    DWORD tag = 0; // 0 when the name is no reparse point after all
    std::vector<BYTE> owner;
    std::wstring target; // empty when Windows alone can follow it
    bool relative = false;
};

// Where a symbolic link or a junction leads, from its reparse data.
void ReadTarget(HANDLE handle, Link& link) {
    std::vector<BYTE> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD size = 0;
    if (!::DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                           DWORD(data.size()), &size, nullptr) ||
        size < sizeof(ReparseHeader))
        return;
    ReparseHeader header{};
    std::memcpy(&header, data.data(), sizeof header);
    std::size_t names = sizeof header;
    if (header.tag == IO_REPARSE_TAG_SYMLINK) {
        DWORD flags = 0;
        if (size < names + sizeof flags)
            return;
        std::memcpy(&flags, data.data() + names, sizeof flags);
        names += sizeof flags;
        link.relative = (flags & kSymbolicLinkRelative) != 0;
    } else if (header.tag != IO_REPARSE_TAG_MOUNT_POINT) {
        return;
    }
    const std::size_t start = names + header.substituteOffset;
    if (start + header.substituteLength > size)
        return;
    link.target.resize(header.substituteLength / sizeof(wchar_t));
    std::memcpy(link.target.data(), data.data() + start, link.target.size() * sizeof(wchar_t));
}

// The reparse point at `path` itself, not what it leads to: its tag, and for a name surrogate its
// owner and target.
std::error_code ReadLink(const std::wstring& path, Link& link) {
    const UniqueHandle handle(::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE, kShareAll, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.Valid())
        return LastError();
    FILE_ATTRIBUTE_TAG_INFO information{};
    if (!::GetFileInformationByHandleEx(handle.Get(), FileAttributeTagInfo, &information,
                                        sizeof information))
        return LastError();
    // Wine marks a Unix link to a folder as a reparse point that no handle shows as one.
    if (!(information.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return {};
    link.tag = information.ReparseTag;
    if (!IsReparseTagNameSurrogate(link.tag))
        return {};
    if (const std::error_code error = OwnerOf(handle.Get(), link.owner))
        return error;
    ReadTarget(handle.Get(), link);
    return {};
}

// Where a link that only Windows can follow leads, in \\?\ form: the path of what it opens as.
std::wstring OpenedPath(const std::wstring& path) {
    const UniqueHandle handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                            kShareAll, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::vector<wchar_t> opened(MAX_PATH);
    while (handle.Valid()) {
        const DWORD length = ::GetFinalPathNameByHandleW(handle.Get(), opened.data(),
                                                         DWORD(opened.size()), VOLUME_NAME_DOS);
        if (length == 0)
            break;
        if (length < opened.size())
            return std::wstring(opened.data(), length);
        opened.resize(length + 1);
    }
    return {};
}

} // namespace

std::error_code WalkPath(const std::wstring& extended, LastName lastName, std::wstring& resolved,
                         RefusedLink& refused) {
    LinkPath path(extended);
    int followed = 0;
    while (!path.Done()) {
        const std::wstring next = path.Next();
        const DWORD attributes = ::GetFileAttributesW(next.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            break; // nothing further to look at; opening it says why
        if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
            (path.Last() && lastName == LastName::Keep)) {
            path.Enter();
            continue;
        }
        Link link;
        if (const std::error_code error = ReadLink(next, link))
            return error;
        switch (DecideLink(
            KindOfOwner(link.owner.empty() ? nullptr : link.owner.data(), ThisUser()), link.tag)) {
        case LinkStep::NotALink:
            path.Enter();
            continue;
        case LinkStep::Refuse:
            refused = {ShownPath(next), AccountName(link.owner.data())};
            return Refusal::ForeignLink;
        case LinkStep::Follow:
            break;
        }
        if (++followed > kMostLinks)
            return SystemError(ERROR_CANT_RESOLVE_FILENAME);
        if (!link.target.empty() && path.Follow(link.target, link.relative))
            continue;
        const std::wstring opened = OpenedPath(next);
        if (opened.empty())
            return LastError();
        if (!path.Follow(opened, false))
            return SystemError(ERROR_CANT_RESOLVE_FILENAME);
    }
    resolved = path.Rest();
    return {};
}

} // namespace orvane::filereplace::windows
