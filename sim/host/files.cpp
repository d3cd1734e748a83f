/*
 * Writes a file whole or not at all. FILE_WriteWhole puts the data into an exclusively created
 * temporary file beside the target, sets the requested mode, syncs it and renames it over the
 * target. FILE_AppendWhole reads the present content of a plain file, adds the text and goes
 * through the same path.
 */
#include "sim/host/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Loops because write may take only part of the data. An interrupted call is retried; zero or an
// error gives false, with errno as write left it.
bool writeAll(int fd, std::string_view data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string failed(const std::string& path)
{
    return "cannot write " + path + ": " + strerror(errno);
}

} // namespace

bool FILE_WriteWhole(const std::string& path, std::string_view data, mode_t mode,
                     std::string& error)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC); // mode 0600 until it is complete
    if (fd < 0) {
        error = failed(path);
        return false;
    }
    const bool written = writeAll(fd, data) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    // Kept because close, rename and unlink can change errno; the message then reports the write,
    // fchmod or fsync that failed.
    const int saved = errno;
    close(fd);
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        if (!written) errno = saved;
        error = failed(path);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool FILE_AppendWhole(const std::string& path, std::string_view text, mode_t mode,
                      std::string& error)
{
    std::string content;
    // A symbolic link or anything but a plain file is replaced, not read or written through.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            char chunk[4096];
            ssize_t n;
            while ((n = read(fd, chunk, sizeof chunk)) > 0)
                content.append(chunk, static_cast<size_t>(n));
        }
        close(fd);
    }
    content.append(text);
    return FILE_WriteWhole(path, content, mode, error);
}
