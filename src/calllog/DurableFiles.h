#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <system_error>

namespace km {

// The failure of opening something that is not a regular file (a FIFO, a device, a folder) as a data file.
std::error_code IkkeAlmindeligFil();

// A data file opened through DurableFiles. A write is on disk when it returns.
class OpenFile {
public:
    virtual ~OpenFile() = default;

    virtual std::error_code Size(std::uint64_t& size) = 0;
    // Reads up to into.size() bytes at offset; got is smaller only at the end of the file.
    virtual std::error_code ReadAt(std::uint64_t offset, std::span<std::uint8_t> into, std::size_t& got) = 0;
    virtual std::error_code WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) = 0;
};

// The files that hold calls and the run log: read and written only through this port. Writes must survive a
// crash or a power loss the moment they report success, because the caller marks a call recorded as soon
// as its append succeeds.
class DurableFiles {
public:
    virtual ~DurableFiles() = default;

    // Writes data at offset of the file at path in one write and flushes file (and, for a new
    // file, its folder entry) to disk. A missing file is created; a missing folder is not. Returns
    // the failure, or an empty error code once the bytes are on disk.
    virtual std::error_code WriteAt(const std::string& path, std::uint64_t offset,
                                    std::span<const std::uint8_t> data) = 0;

    // Replaces target with a copy of source: written to a temporary file beside target, flushed,
    // then renamed over target, so target is always either the old or the complete new copy.
    virtual std::error_code ReplaceWithCopy(const std::string& source, const std::string& target) = 0;

    // Opens the file at path for reading without ever waiting for a writer or a device, and only when it is
    // a regular file (IkkeAlmindeligFil otherwise). A missing file gives no_such_file_or_directory.
    virtual std::unique_ptr<OpenFile> OpenForReading(const std::string& path, std::error_code& ec) = 0;

    // Opens the regular file at path for reading and writing under an exclusive lock that every process
    // using this port honours, held until the returned file goes: finding the end of the file and writing
    // there are then one step. create: a missing file is created (two processes creating it at once both
    // succeed); its folder is not.
    virtual std::unique_ptr<OpenFile> OpenLocked(const std::string& path, bool create,
                                                 std::error_code& ec) = 0;
};

} // namespace km
