// Files the hosts write for themselves: whole or not at all, never through a prepared link.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "sim/host/files.h"

namespace {

// Each test gets a fresh directory under /tmp, made by mkdtemp, and everything in it is removed
// afterwards.
class WholeFiles : public ::testing::Test {
  protected:
    // mkdtemp fills in the XXXXXX of dir in place, so the char array must stay writable and keep
    // its full length.
    void SetUp() override { ASSERT_NE(mkdtemp(dir), nullptr); }
    void TearDown() override
    {
        // A test that made the directory read-only may stop before restoring it, so write access
        // is given back before the directory is removed.
        chmod(dir, 0700);
        ASSERT_EQ(system(("rm -rf " + std::string(dir)).c_str()), 0);
    }
    std::string at(const char* name) const { return std::string(dir) + "/" + name; }
    static std::string read(const std::string& path)
    {
        std::ifstream f(path);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // lstat reports a link itself rather than its target. A missing path gives 0, and the mask
    // keeps only the permission and special bits.
    static unsigned mode(const std::string& path)
    {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    // ls -A also lists names starting with a dot, so a temporary file left beside the target would
    // show up here, one name per line.
    std::string entries() const
    {
        std::string names;
        const std::string command = "ls -A " + std::string(dir);
        FILE* p = popen(command.c_str(), "r");
        char line[256];
        while (p && fgets(line, sizeof line, p))
            names += line;
        if (p) pclose(p);
        return names;
    }

    char dir[32] = "/tmp/panelsim-files-XXXXXX";
    std::string error;
};

TEST_F(WholeFiles, AnAppendedLogIsTheUsersOnly)
{
    const std::string log = at("SimError.log");
    ASSERT_TRUE(FILE_AppendWhole(log, "\nfirst", 0600, error)) << error;
    ASSERT_TRUE(FILE_AppendWhole(log, "\nsecond", 0600, error)) << error;
    // The second append keeps the first text in front of its own.
    EXPECT_EQ(read(log), "\nfirst\nsecond");
    EXPECT_EQ(mode(log), 0600u);
    EXPECT_EQ(entries(), "SimError.log\n") << "no temporary file left behind";
}

TEST_F(WholeFiles, ALinkInItsPlaceIsReplacedNotFollowed)
{
    const std::string target = at("target");
    {
        std::ofstream(target) << "keep";
    }
    ASSERT_EQ(symlink(target.c_str(), at("SimError.log").c_str()), 0);
    ASSERT_TRUE(FILE_AppendWhole(at("SimError.log"), "\nline", 0600, error)) << error;
    // The link's target keeps its text, and the new file does not start with "keep", so the old
    // content was neither changed nor read through the link.
    EXPECT_EQ(read(target), "keep");
    EXPECT_EQ(read(at("SimError.log")), "\nline");
    struct stat st {};
    ASSERT_EQ(lstat(at("SimError.log").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(WholeFiles, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    const std::string file = at("shot.png");
    ASSERT_TRUE(FILE_WriteWhole(file, "old", 0644, error)) << error;
    EXPECT_EQ(mode(file), 0644u);
    if (geteuid() != 0) { // root writes into a read-only directory all the same
        ASSERT_EQ(chmod(dir, 0500), 0);
        EXPECT_FALSE(FILE_WriteWhole(file, "new", 0644, error));
        // rfind(..., 0) == 0 means only that the message starts with this prefix; the system's
        // reason follows it.
        EXPECT_EQ(error.rfind("cannot write " + file + ": ", 0), 0u) << error;
        EXPECT_EQ(read(file), "old");
        chmod(dir, 0700);
    }
    // A missing parent directory is reported as the prefix followed by the system's text for that
    // error.
    EXPECT_FALSE(FILE_WriteWhole(at("missing/shot.png"), "new", 0644, error));
    EXPECT_EQ(error, "cannot write " + at("missing/shot.png") + ": No such file or directory");
    EXPECT_EQ(entries(), "shot.png\n");
}

} // namespace
