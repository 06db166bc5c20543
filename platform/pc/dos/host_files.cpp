/*
 * Performs the host side of the DOS file calls through the drive's root object and POSIX calls,
 * turning errno into DOS error codes. attributes reports a folder as Directory and a file as
 * Archive, adding ReadOnly when the owner may not write it. The descriptors that create and open
 * return are kept by the caller and passed back to close, truncate and size.
 */
#include "platform/pc/dos/private/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/pc/calls/file_attributes.h"

namespace pc::host_files {

namespace {

uint16_t openError(int error) {
    // A path that leads out of the drive (EXDEV) or through too many links
    // is one that does not exist on it.
    const bool missing = error == ENOENT || error == ENOTDIR || error == EXDEV || error == ELOOP;
    return missing ? dos_error::kFileNotFound : dos_error::kAccessDenied;
}

// A call on an entry found a moment ago: gone meanwhile, or refused.
uint16_t entryError(int error) { return error == ENOENT ? dos_error::kFileNotFound : dos_error::kAccessDenied; }

// The descriptor is returned even when negative; error stays 0 on success.
DosResult<int> descriptor(int fd, uint16_t error) {
    DosResult<int> out;
    out.value = fd;
    if (fd < 0) out.error = error;
    return out;
}

}  // namespace

DosResult<int> create(const ResolvedPath& path) {
    // O_TRUNC empties an existing file of that name, as DOS create does; a new one is asked for
    // mode 0644.
    const int fd = path.root->open(path.hostPathForCreate(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    return descriptor(fd, dos_error::kAccessDenied);
}

DosResult<int> open(const ResolvedPath& path, OpenFile::Access access) {
    // Indexed by the access value, so Read, Write and ReadWrite must stay 0, 1 and 2, matching DOS
    // open modes 0-2.
    static constexpr int kHostModes[] = {O_RDONLY, O_WRONLY, O_RDWR};
    const int fd = path.root->open(path.existing->host, kHostModes[static_cast<int>(access)]);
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
        // Sizes above UINT32_MAX are clamped, since DOS file positions are 32-bit.
        out.value = uint32_t(std::min<off_t>(info.st_size, off_t(UINT32_MAX)));
    }
    return out;
}

DosStatus remove(const ResolvedPath& path) {
    return DosStatus{path.root->unlink(path.existing->host) ? uint16_t(0) : entryError(errno)};
}

DosStatus rename(const ResolvedPath& from, const ResolvedPath& to) {
    return DosStatus{from.root->rename(from.existing->host, to.hostPathForCreate()) ? uint16_t(0) : entryError(errno)};
}

DosResult<uint16_t> attributes(const ResolvedPath& path) {
    DosResult<uint16_t> out;
    struct stat info {};
    if (!path.root->stat(path.existing->host, info)) {
        out.error = dos_error::kFileNotFound;
        return out;
    }
    out.value = path.isDirectory() ? file_attribute::Directory : file_attribute::Archive;
    if (!path.isDirectory() && (info.st_mode & S_IWUSR) == 0) out.value |= file_attribute::ReadOnly;
    return out;
}

DosStatus setReadOnly(const ResolvedPath& path, bool readOnly) {
    struct stat info {};
    if (!path.root->stat(path.existing->host, info)) return DosStatus{dos_error::kFileNotFound};
    // Setting read-only clears every write bit, while clearing it sets only the owner's, the bit
    // attributes checks; masking with 07777 drops the file-type bits of st_mode before chmod.
    const mode_t mode = readOnly ? (info.st_mode & ~mode_t(0222)) : (info.st_mode | S_IWUSR);
    return DosStatus{path.root->chmod(path.existing->host, mode & 07777) ? uint16_t(0) : dos_error::kAccessDenied};
}

std::optional<Space> freeSpace(const std::filesystem::path& folder) {
    std::error_code error;
    const auto space = std::filesystem::space(folder, error);
    if (error) return std::nullopt;
    return Space{space.capacity, space.available};
}

}  // namespace pc::host_files
