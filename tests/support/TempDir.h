/*
 * Gives a test its own folder under the system temp directory for as long as one object lives, so
 * the files go away whether the test passes or fails.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace km::test {

// A fresh folder per test, removed with everything in it at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // The test info is null when no test is running, so the object has to be created during a
        // test.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("km-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(std::random_device{}()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // With an error code the removal cannot throw out of the destructor, for instance when a
        // file is still open.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(const std::string& name) const { return (path / name).string(); }
};

} // namespace km::test
