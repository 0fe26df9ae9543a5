// A kept file: written whole under the first free name, never over a file
// that is there, and nothing left behind where it cannot be written.
#include "text/kept_files.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Leaves out the directory's own two entries, . and .., and gives 0 for a directory that cannot be
// opened.
int Entries(const std::string& dir) {
    int n = 0;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
        ::closedir(d);
    }
    return n;
}

TEST(KeptFiles, TheNextFreeNameAndNothingReplaced) {
    std::string dir = "/tmp/ft-kept-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs the string's own buffer.
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    { std::ofstream(dir + "/shot.png") << "there before"; }
    const std::vector<unsigned char> one = {1, 2, 3}, two = {4, 5};
    const text::KeptFile a = text::KeepNewFile(dir, "shot", ".png", one);
    const text::KeptFile b = text::KeepNewFile(dir, "shot", ".png", two);
    ASSERT_TRUE(a.kept) << a.error;
    ASSERT_TRUE(b.kept) << b.error;
    // The plain name is taken, so numbering starts at 2; the second file then finds 2 taken and
    // gets 3.
    EXPECT_EQ(a.path, dir + "/shot-2.png");
    EXPECT_EQ(a.name, "shot-2.png");
    EXPECT_EQ(a.place, dir);
    EXPECT_EQ(b.path, dir + "/shot-3.png");
    EXPECT_EQ(Contents(dir + "/shot.png"), "there before");
    // The comparison with a literal works because the data holds no zero byte, which would end the
    // literal early.
    EXPECT_EQ(Contents(a.path), "\x01\x02\x03");
    EXPECT_EQ(Contents(b.path), "\x04\x05");
    EXPECT_EQ(Entries(dir), 3);  // no temporary file left
    (void)std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(KeptFiles, AFileInPlaceOfTheDirectorySaysWhy) {
    std::string dir = "/tmp/ft-kept-XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    { std::ofstream(dir + "/plain") << "x"; }
    // A regular file stands where the directory should be, so nothing can be created beneath it;
    // the error expected is the system's text for ENOTDIR.
    const text::KeptFile k = text::KeepNewFile(dir + "/plain", "shot", ".png", std::vector<unsigned char>{1});
    EXPECT_FALSE(k.kept);
    EXPECT_EQ(k.error, "Not a directory");
    // Only the file called plain may remain after the failure.
    EXPECT_EQ(Entries(dir), 1);
    (void)std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
