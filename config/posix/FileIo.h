#pragma once

#include <cstddef>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace orvane::posix {

// Writes all of `bytes` at `offset`, going on after short writes and interruptions.
// Returns 0 or the errno of the write that failed.
int WriteAllAt(int fd, std::string_view bytes, off_t offset);

// Reads the whole file from its start. Returns 0 or an errno.
int ReadAll(int fd, std::vector<char>& bytes);

// Clears bytes that held secrets before their memory is given back.
void Scrub(std::vector<char>& bytes);

} // namespace orvane::posix
