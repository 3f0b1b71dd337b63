#include "config/posix/RewriteInPlace.h"

#include "config/posix/FileIo.h"
#include "config/posix/SaveFailure.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvane::posix {
namespace {

// Claims the blocks that the new text needs without changing the file's size or bytes.
int ReserveSpace(int fd, off_t size) {
#ifdef __linux__
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return errno;
#else
    (void)fd;
    (void)size;
#endif
    return 0;
}

void PutBack(int fd, const std::vector<char>& old) {
    if (WriteAllAt(fd, std::string_view(old.data(), old.size()), 0) == 0 &&
        ::ftruncate(fd, static_cast<off_t>(old.size())) == 0)
        ::fsync(fd);
}

} // namespace

void RewriteInPlace(const SaveTarget& target, std::string_view bytes) {
    // O_NONBLOCK: should the name have become a named pipe meanwhile, opening must not wait.
    UniqueFd fd(::openat(target.folder.get(), target.name.c_str(),
                         O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid())
        throw SaveFailure::Before(errno);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        throw SaveFailure::Before(errno);
    RequireRegularFile(status);

    std::vector<char> old;
    if (const int error = ReadAll(fd.get(), old))
        throw SaveFailure::Before(error);
    const auto newSize = static_cast<off_t>(bytes.size());
    const auto oldSize = static_cast<off_t>(old.size());

    int error = ReserveSpace(fd.get(), newSize);
    if (error == 0)
        error = WriteAllAt(fd.get(), bytes, 0);
    if (error == 0 && newSize < oldSize && ::ftruncate(fd.get(), newSize) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd.get()) != 0)
        error = errno;
    if (error != 0) {
        PutBack(fd.get(), old); // also frees what the reservation claimed past the old end
        Scrub(old);
        throw SaveFailure::Writing(error);
    }
    Scrub(old);
}

} // namespace orvane::posix
