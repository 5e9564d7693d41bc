#include "platform/core/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine {

namespace {

std::string Failure(const std::string& path, int error) { return "cannot write " + path + ": " + std::strerror(error); }

// Writes everything to an open descriptor and closes it; the errno of the first failure, else 0.
int WriteAndClose(int fd, std::string_view bytes, bool sync) {
    int error = 0;
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    // A regular file reports a full disk or a failed device at the latest here.
    if (error == 0 && sync && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
    if (path.empty()) return "cannot write a file without a name";
    // A link is written through: the file it points at is replaced and the link stays a link.
    std::error_code ec;
    std::string target =
        std::filesystem::is_symlink(path, ec) ? std::filesystem::weakly_canonical(path, ec).string() : path;
    if (ec) target = path;
    struct stat existing {};
    bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) return "cannot write " + path + ": it is a folder";
        int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return Failure(path, errno);
        int error = WriteAndClose(fd, bytes, false);
        return error == 0 ? std::string() : Failure(path, error);
    }
    // A name of our own, created exclusively (never through a link someone left there), with the
    // mode an ordinary new file gets, or the mode of the file it replaces.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target + ".part" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Failure(path, errno);
    }
    if (fd < 0) return Failure(path, EEXIST);
    if (exists) ::fchmod(fd, existing.st_mode & 07777);
    int error = WriteAndClose(fd, bytes, true);
    if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failure(path, error);
    }
    return {};
}

}  // namespace engine
