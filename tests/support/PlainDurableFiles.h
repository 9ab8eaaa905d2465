#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "calllog/DurableFiles.h"

namespace km::test {

// The durable-write port over plain streams (no flush to disk), for core tests. It records what it
// was asked and can be told to fail.
class PlainDurableFiles : public DurableFiles {
public:
    int writes = 0;
    int copies = 0;
    bool failWrite = false;
    bool failCopy = false;

    std::error_code WriteAt(const std::string& path, std::uint64_t offset,
                            std::span<const std::uint8_t> data) override {
        ++writes;
        if (failWrite) {
            return std::make_error_code(std::errc::no_space_on_device);
        }
        if (!std::filesystem::exists(path)) {
            std::ofstream create(path, std::ios::binary);
            if (!create) {
                return std::make_error_code(std::errc::no_such_file_or_directory);
            }
        }
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(offset));
        f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        f.close();
        return f ? std::error_code{} : std::make_error_code(std::errc::io_error);
    }

    std::error_code ReplaceWithCopy(const std::string& source, const std::string& target) override {
        ++copies;
        if (failCopy) {
            return std::make_error_code(std::errc::permission_denied);
        }
        std::error_code ec;
        std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec);
        return ec;
    }
};

} // namespace km::test
