#include "platform/pc/dos/private/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/pc/calls/file_attributes.h"

namespace pc::host_files {

namespace {

uint16_t openError(int error) {
    return (error == ENOENT || error == ENOTDIR) ? dos_error::kFileNotFound : dos_error::kAccessDenied;
}

DosResult<int> descriptor(int fd, uint16_t error) {
    DosResult<int> out;
    out.value = fd;
    if (fd < 0) out.error = error;
    return out;
}

}  // namespace

DosResult<int> create(const ResolvedPath& path) {
    // O_NOFOLLOW: a link of the same name that leads out of the drive is refused.
    const int fd = ::open(path.hostPathForCreate().c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    return descriptor(fd, dos_error::kAccessDenied);
}

DosResult<int> open(const ResolvedPath& path, OpenFile::Access access) {
    static constexpr int kHostModes[] = {O_RDONLY, O_WRONLY, O_RDWR};
    const int fd = ::open(path.existing->host.c_str(), kHostModes[static_cast<int>(access)] | O_NOFOLLOW | O_CLOEXEC);
    return descriptor(fd, fd < 0 ? openError(errno) : 0);
}

void close(int descriptor) {
    if (descriptor >= 0) ::close(descriptor);
}

DosStatus truncate(int descriptor, uint32_t size) {
    return DosStatus{::ftruncate(descriptor, off_t(size)) == 0 ? uint16_t(0) : dos_error::kAccessDenied};
}

DosResult<uint32_t> size(int descriptor) {
    DosResult<uint32_t> out;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        out.error = dos_error::kAccessDenied;
    } else {
        out.value = uint32_t(std::min<off_t>(info.st_size, off_t(UINT32_MAX)));
    }
    return out;
}

DosStatus remove(const ResolvedPath& path) {
    return DosStatus{::unlink(path.existing->host.c_str()) == 0 ? uint16_t(0) : dos_error::kAccessDenied};
}

DosResult<uint16_t> attributes(const ResolvedPath& path) {
    DosResult<uint16_t> out;
    struct stat info {};
    if (::stat(path.existing->host.c_str(), &info) != 0) {
        out.error = dos_error::kFileNotFound;
        return out;
    }
    out.value = path.isDirectory() ? file_attribute::Directory : file_attribute::Archive;
    if (!path.isDirectory() && (info.st_mode & S_IWUSR) == 0) out.value |= file_attribute::ReadOnly;
    return out;
}

DosStatus setReadOnly(const ResolvedPath& path, bool readOnly) {
    const std::string host = path.existing->host.string();
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0) return DosStatus{dos_error::kFileNotFound};
    const mode_t mode = readOnly ? (info.st_mode & ~mode_t(0222)) : (info.st_mode | S_IWUSR);
    return DosStatus{::chmod(host.c_str(), mode & 07777) == 0 ? uint16_t(0) : dos_error::kAccessDenied};
}

std::optional<Space> freeSpace(const std::filesystem::path& folder) {
    std::error_code error;
    const auto space = std::filesystem::space(folder, error);
    if (error) return std::nullopt;
    return Space{space.capacity, space.available};
}

std::filesystem::file_time_type modified(const std::filesystem::path& entry) {
    std::error_code error;
    return std::filesystem::last_write_time(entry, error);
}

}  // namespace pc::host_files
