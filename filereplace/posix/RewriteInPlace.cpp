#include "filereplace/posix/RewriteInPlace.h"

#include "filereplace/posix/FileIo.h"
#include "filereplace/posix/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvane::filereplace::posix {
namespace {

// Claims the blocks that the new text needs without changing the file's size or bytes.
std::error_code ReserveSpace(int fd, off_t size) {
#ifdef __linux__
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return LastError();
#else
    (void)fd;
    (void)size;
#endif
    return {};
}

std::error_code WriteNewText(int fd, std::string_view bytes, off_t oldSize) {
    const auto newSize = static_cast<off_t>(bytes.size());
    if (const std::error_code error = ReserveSpace(fd, newSize))
        return error;
    if (const std::error_code error = WriteAllAt(fd, bytes, 0))
        return error;
    if (newSize < oldSize && ::ftruncate(fd, newSize) != 0)
        return LastError();
    if (::fsync(fd) != 0)
        return LastError();
    return {};
}

// Best effort: the write that failed is what is reported.
void PutBack(int fd, const std::vector<char>& old) {
    if (!WriteAllAt(fd, std::string_view(old.data(), old.size()), 0) &&
        ::ftruncate(fd, static_cast<off_t>(old.size())) == 0)
        ::fsync(fd);
}

} // namespace

std::optional<Failure> RewriteInPlace(const Target& target, std::string_view bytes) {
    // O_NONBLOCK: should the name have become a named pipe meanwhile, opening must not wait.
    UniqueFd fd(::openat(target.folder.get(), target.name.c_str(),
                         O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid())
        return Failure::Before(LastError());
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return Failure::Before(LastError());
    if (const std::error_code error = RequireRegularFile(status))
        return Failure::Before(error);

    std::vector<char> old;
    if (const std::error_code error = ReadAll(fd.get(), old))
        return Failure::Before(error);
    const std::error_code error = WriteNewText(fd.get(), bytes, static_cast<off_t>(old.size()));
    if (error)
        PutBack(fd.get(), old); // also frees what the reservation claimed past the old end
    Scrub(old);
    if (error)
        return Failure::Writing(error);
    return std::nullopt;
}

} // namespace orvane::filereplace::posix
