// The single-instance lock in a shared place: a lock directory that another user could have
// prepared first (theirs, open to others, a symbolic link, or with a symbolic link for the lock
// file) is refused with its reason, and the panel does not start on it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "sim/hal/host_services.h"
#include "sim/hal/instance.h"
#include "startup/startup.h"

namespace {

// The lock file inside the lock directory is named after this, with ".lock" added.
constexpr const char* NAME = "Simulation_am_laufen";

// base is a fresh private directory. The lock directory inside it is only named here, so the panel
// is the one that creates it. elsewhere is where the prepared links point, so anything made
// through a link would appear there.
class LockDirectory : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_NE(mkdtemp(base), nullptr);
        dir = std::string(base) + "/panelsim-lock";
        elsewhere = std::string(base) + "/elsewhere";
        ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
        SIM_SetLockDirectory(dir.c_str());
    }
    void TearDown() override
    {
        // The lock is released and the default lock directory restored, so the next test starts
        // without a held lock or a redirected path.
        SIM_ReleaseInstanceLock(NAME);
        SIM_SetLockDirectory(nullptr);
        const std::string command = "rm -rf " + std::string(base);
        ASSERT_EQ(system(command.c_str()), 0);
    }

    char base[32] = "/tmp/panelsim-test-XXXXXX";
    std::string dir;
    std::string elsewhere;
};

TEST_F(LockDirectory, MadeByThePanelItIsUsed)
{
    // The lock directory is created with mode 0700 and the lock file with mode 0600. A second
    // acquire from the same process fails, but it reports no problem, which separates a lock that
    // is already held from a directory that is unsafe.
    ASSERT_TRUE(SIM_AcquireInstanceLock(NAME));
    EXPECT_EQ(SIM_InstanceLockProblem(), nullptr);
    struct stat st {};
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(lstat((dir + "/" + NAME + ".lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_FALSE(SIM_AcquireInstanceLock(NAME)) << "a second holder is refused";
    EXPECT_EQ(SIM_InstanceLockProblem(), nullptr) << "for being second, not for the directory";
}

// One way of preparing the lock path before the panel does. prepare returns false if the setup
// itself failed, and reason is a part of the text the panel must report.
struct Prepared {
    const char* what;
    std::function<bool(const std::string& dir, const std::string& elsewhere)> prepare;
    const char* reason;
};

TEST_F(LockDirectory, PreparedByAnotherUserItIsRefusedWithTheReason)
{
    const Prepared cases[] = {
        {"a symbolic link to a directory",
         [](const std::string& d, const std::string& e) {
             return symlink(e.c_str(), d.c_str()) == 0;
         },
         "it is a symbolic link"},
        {"a directory open to others",
         [](const std::string& d, const std::string&) {
             // The mode is set with chmod after mkdir, because the process umask could remove bits
             // from the mode given to mkdir.
             return mkdir(d.c_str(), 0700) == 0 && chmod(d.c_str(), 0777) == 0;
         },
         "its mode is 0777, not 0700"},
        {"a file",
         [](const std::string& d, const std::string&) {
             const int fd = open(d.c_str(), O_CREAT | O_WRONLY, 0600);
             return fd >= 0 && close(fd) == 0;
         },
         "it is not a directory"},
        {"a symbolic link for the lock file",
         [](const std::string& d, const std::string& e) {
             // The lock file's name is a link to a path that does not yet exist in elsewhere, so
             // creating the lock through it would leave a file there.
             return mkdir(d.c_str(), 0700) == 0 &&
                    symlink((e + "/x").c_str(), (d + "/" + NAME + ".lock").c_str()) == 0;
         },
         "its Simulation_am_laufen.lock is a symbolic link"},
        {"a directory of another user",
         [](const std::string& d, const std::string&) {
             // Only root can give a directory away; as another user the case is the mode's.
             if (geteuid() != 0) return mkdir(d.c_str(), 0755) == 0;
             // Only root can hand a directory to another owner, so the expected reason below
             // depends on the effective user.
             return mkdir(d.c_str(), 0700) == 0 && chown(d.c_str(), 65534, 65534) == 0;
         },
         geteuid() == 0 ? "it belongs to user 65534, not to user 0" : "its mode is 0755"},
    };
    for (const Prepared& c : cases) {
        SCOPED_TRACE(c.what);
        // rm -rf removes a link at dir without following it, and it empties elsewhere, so each
        // case starts from nothing.
        const std::string command = "rm -rf " + dir + " " + elsewhere + "/*";
        ASSERT_EQ(system(command.c_str()), 0);
        ASSERT_TRUE(c.prepare(dir, elsewhere));
        EXPECT_FALSE(SIM_AcquireInstanceLock(NAME));
        const char* problem = SIM_InstanceLockProblem();
        ASSERT_NE(problem, nullptr);
        // The reason names the path checked as well as what is wrong with it.
        EXPECT_NE(std::string(problem).find(dir), std::string::npos) << problem;
        EXPECT_NE(std::string(problem).find(c.reason), std::string::npos) << problem;
        struct stat st {};
        // Neither the link's target nor a lock file may appear in elsewhere, so the refusal came
        // before anything was created.
        EXPECT_NE(lstat((elsewhere + "/x").c_str(), &st), 0) << "nothing made through the link";
        EXPECT_NE(lstat((elsewhere + "/" + NAME + ".lock").c_str(), &st), 0);
    }
}

TEST_F(LockDirectory, ThePanelDoesNotStartOnAnUnsafeDirectory)
{
    ASSERT_EQ(symlink(elsewhere.c_str(), dir.c_str()), 0);
    // shown is static so that the captureless lambda, which is handed over as a plain callback,
    // can reach it.
    static std::string shown;
    shown.clear();
    SIM_SetMessageBox(
        [](const char* text, const char* caption) { shown = std::string(caption) + ": " + text; });
    // The lock fails on the linked directory, so MainTask shows the message and returns without
    // starting the panel.
    MainTask(); // returns at once
    SIM_SetMessageBox(nullptr);
    EXPECT_EQ(shown, "Fehler: The lock directory " + dir +
                         " is not safe to use (it is a symbolic link). Remove it, or set "
                         "XDG_RUNTIME_DIR to a directory of your own.");
}

} // namespace
