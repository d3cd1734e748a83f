#include "sim/hal/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex lock;
std::string directory;
std::map<std::string, int> held; // name -> open descriptor holding the lock
std::string problem;             // of the last refusal

std::string lockDirectory()
{
    if (!directory.empty()) return directory;
    if (const char* runtime = getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/panelsim";
    return "/tmp/panelsim-" + std::to_string(getuid());
}

std::string unsafe(const std::string& path, const std::string& why)
{
    return "The lock directory " + path + " is not safe to use (" + why +
           "). Remove it, or set XDG_RUNTIME_DIR to a directory of your own.";
}

// The directory must be this user's own: in /tmp anybody can create the name first, as a
// directory of theirs (and hold the lock) or as a symbolic link (and have our file made
// elsewhere). Empty when it is fine.
std::string checkDirectory(const std::string& dir)
{
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0) return ""; // could not be made: the open below fails
    if (S_ISLNK(st.st_mode)) return unsafe(dir, "it is a symbolic link");
    if (!S_ISDIR(st.st_mode)) return unsafe(dir, "it is not a directory");
    if (st.st_uid != geteuid())
        return unsafe(dir, "it belongs to user " + std::to_string(st.st_uid) + ", not to user " +
                               std::to_string(geteuid()));
    if ((st.st_mode & 07777) != 0700) {
        char mode[8];
        snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        return unsafe(dir, std::string("its mode is ") + mode + ", not 0700");
    }
    return "";
}

} // namespace

void SIM_SetLockDirectory(const char* dir)
{
    std::lock_guard guard(lock);
    directory = dir ? dir : "";
}

bool SIM_AcquireInstanceLock(const char* name)
{
    std::lock_guard guard(lock);
    problem.clear();
    const std::string dir = lockDirectory();
    mkdir(dir.c_str(), 0700);
    problem = checkDirectory(dir);
    if (!problem.empty()) return false;
    const std::string path = dir + "/" + name + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == ELOOP) {
        problem = unsafe(dir, "its " + std::string(name) + ".lock is a symbolic link");
        return false;
    }
    if (fd < 0) return true; // no place for a lock: do not stop the panel for that
    // A lock is per open file: a second open in this process conflicts like another process.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    held[name] = fd;
    return true;
}

void SIM_ReleaseInstanceLock(const char* name)
{
    std::lock_guard guard(lock);
    if (auto it = held.find(name); it != held.end()) {
        close(it->second); // closing the descriptor releases the lock
        held.erase(it);
    }
}

const char* SIM_InstanceLockProblem()
{
    std::lock_guard guard(lock);
    return problem.empty() ? nullptr : problem.c_str();
}
