// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/LinkPath.h"

#include <cwctype>

namespace orvane::filereplace::windows {
namespace {

constexpr std::wstring_view kExtended = L"\\\\?\\";
constexpr std::wstring_view kNt = L"\\??\\";
// Only its length is used, because IsUnc compares the letters itself, in either case: they stand
// at 4 to 6 and the separator at 7.
constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\";

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool IsUnc(std::wstring_view path) {
    return path.size() >= kUnc.size() && StartsWith(path, kExtended) &&
           std::towupper(path[4]) == L'U' && std::towupper(path[5]) == L'N' &&
           std::towupper(path[6]) == L'C' && path[7] == L'\\';
}

// The end of the part after `from` that is `count` names long, its separator included.
std::size_t AfterNames(std::wstring_view path, std::size_t from, int count) {
    // Stops at the end of a path with too few names. In \\?\UNC\server\share\a, two names from 8
    // end at 15 and then 21, the root's length; in \\?\C:\a, one name from 4 ends at 7.
    for (int name = 0; name < count && from < path.size(); ++name) {
        const std::size_t separator = path.find(L'\\', from);
        from = separator == std::wstring_view::npos ? path.size() : separator + 1;
    }
    return from;
}

// The root of a \\?\ path: \\?\UNC\server\share\ or \\?\ and the first name.
std::size_t RootLength(std::wstring_view path) {
    if (IsUnc(path))
        return AfterNames(path, kUnc.size(), 2);
    return AfterNames(path, kExtended.size(), 1);
}

} // namespace

LinkPath::LinkPath(std::wstring_view extended) {
    const std::size_t root = RootLength(extended);
    root_ = std::wstring(extended.substr(0, root));
    // `root_` must end in a separator, because names are appended to it directly: \\?\C: becomes
    // \\?\C:\.
    if (!root_.empty() && root_.back() != L'\\')
        root_ += L'\\';
    Prepend(extended.substr(root));
    // Prepend drops empty names and with them a final separator, so it is remembered here for
    // Rest.
    trailingSeparator_ = extended.size() > root && extended.back() == L'\\';
}

// Puts the names before those still to walk, so that a link's target is walked first and the rest
// of the path after it.
void LinkPath::Prepend(std::wstring_view names) {
    std::deque<std::wstring> found;
    std::size_t at = 0;
    while (at < names.size()) {
        std::size_t separator = names.find(L'\\', at);
        if (separator == std::wstring_view::npos)
            separator = names.size();
        const std::wstring_view name = names.substr(at, separator - at);
        at = separator + 1;
        if (name.empty() || name == L".")
            continue;
        // With `folder_` a, b and the target ..\x, b is removed and x is queued, so the walk goes
        // on at a\x.
        if (name == L"..") {
            // Within the names given, or else out of the folder reached; never above the root.
            if (!found.empty())
                found.pop_back();
            else if (!folder_.empty())
                folder_.pop_back();
            continue;
        }
        found.emplace_back(name);
    }
    names_.insert(names_.begin(), found.begin(), found.end());
}

// Needs a name left to walk; call it only while Done() is false. The same holds for Enter and
// Follow.
std::wstring LinkPath::Next() const {
    std::wstring path = root_;
    for (const std::wstring& name : folder_)
        path += name + L'\\';
    return path + names_.front();
}

void LinkPath::Enter() {
    folder_.push_back(names_.front());
    names_.pop_front();
}

bool LinkPath::Follow(std::wstring_view target, bool relative) {
    if (relative) {
        // The link's own name goes first, so that the target takes its place; `folder_` is still
        // the link's folder.
        names_.pop_front();
        if (StartsWith(target, L"\\"))
            folder_.clear(); // from the root of the link's own drive
        Prepend(target);
        return true;
    }
    std::wstring absolute;
    if (StartsWith(target, kNt))
        absolute = std::wstring(kExtended) + std::wstring(target.substr(kNt.size()));
    else if (StartsWith(target, kExtended))
        absolute = std::wstring(target);
    else
        return false;
    const std::size_t root = RootLength(absolute);
    names_.pop_front();
    root_ = absolute.substr(0, root);
    if (root_.back() != L'\\')
        root_ += L'\\';
    // Cleared before Prepend, or a ".." in the target would climb out of the old folder.
    folder_.clear();
    Prepend(std::wstring_view(absolute).substr(root));
    return true;
}

std::wstring LinkPath::Rest() const {
    std::wstring path = root_;
    for (const std::wstring& name : folder_)
        path += name + L'\\';
    for (const std::wstring& name : names_)
        path += name + L'\\';
    if (!trailingSeparator_ && path.size() > root_.size())
        path.pop_back();
    return path;
}

std::wstring ShownPath(std::wstring_view extended) {
    if (IsUnc(extended))
        return L"\\\\" + std::wstring(extended.substr(kUnc.size()));
    if (StartsWith(extended, kExtended) && extended.size() >= 6 && extended[5] == L':')
        return std::wstring(extended.substr(kExtended.size()));
    return std::wstring(extended);
}

} // namespace orvane::filereplace::windows
