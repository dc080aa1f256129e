#pragma once
// A fixture with a fresh directory under /tmp for each test, removed with everything in it
// afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <string>
#include <unistd.h>

class ScratchDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/velmora-platform-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }

    void TearDown() override {
        // Children first; no symbolic links are followed.
        nftw(
            m_dir.c_str(),
            [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }

    std::string path(const std::string& name) const { return m_dir + "/" + name; }

    // Writes a file in the directory and returns its path.
    std::string writeFile(const std::string& name, const std::string& bytes) {
        std::string file = path(name);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    std::string m_dir;
};
