#pragma once

// A fresh folder under the system's temporary folder for one test, removed with everything in it
// at the end; paths in and out are the core's UTF-8 text with the system's separators.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class TempFolder
{
public:
    TempFolder()
    {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path()
            / (std::string("valdremo-core-") + test->test_suite_name() + "-" + test->name() + "-"
               + std::to_string(++made()));
        root_.make_preferred();
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempFolder() { std::filesystem::remove_all(root_); }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    std::string root() const { return utf8(root_); }
    std::filesystem::path path(const std::string &relative) const
    {
        return (root_ / std::filesystem::path(std::u8string(relative.begin(), relative.end()))).make_preferred();
    }
    // Makes a file (and the folders it needs); returns its full path.
    std::string file(const std::string &relative) const
    {
        const std::filesystem::path made = path(relative);
        std::filesystem::create_directories(made.parent_path());
        std::ofstream(made) << "x";
        return utf8(made);
    }
    std::string folder(const std::string &relative) const
    {
        const std::filesystem::path made = path(relative);
        std::filesystem::create_directories(made);
        return utf8(made);
    }

    static std::string utf8(const std::filesystem::path &path)
    {
        const std::u8string text = path.u8string();
        return {text.begin(), text.end()};
    }

private:
    static int &made()
    {
        static int count = 0;
        return count;
    }

    std::filesystem::path root_;
};
