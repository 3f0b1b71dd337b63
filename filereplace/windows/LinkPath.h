// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::filereplace::windows {

// A path in \\?\ form walked one name at a time, with the links on it put in place of their names
// as Windows does: a link's absolute target starts again from its own root, a relative one from
// the link's folder, its "." and ".." taken by their letters. No link replaces the root
// (\\?\C:\, \\?\UNC\server\share\, \\?\Volume{...}\).
class LinkPath {
public:
    explicit LinkPath(std::wstring_view extended);

    bool Done() const { return names_.empty(); }
    bool Last() const { return names_.size() == 1; }
    // The path of the next name, in \\?\ form.
    std::wstring Next() const;
    // The next name is a file or a folder: the walk goes on inside it.
    void Enter();
    // The next name is a link to `target`, relative to its folder or, when not `relative`, an
    // absolute path in NT form (\??\C:\...) or \\?\ form. False, and nothing changed, for a
    // target in another form.
    bool Follow(std::wstring_view target, bool relative);
    // The path that is left: the folder reached and the names still to walk, with the trailing
    // separator that the path had.
    std::wstring Rest() const;

private:
    void Prepend(std::wstring_view names);

    std::wstring root_;
    std::vector<std::wstring> folder_;
    std::deque<std::wstring> names_;
    bool trailingSeparator_ = false;
};

// A path in \\?\ form as people write it: C:\... and \\server\share\...; another stays as it is.
std::wstring ShownPath(std::wstring_view extended);

} // namespace orvane::filereplace::windows
