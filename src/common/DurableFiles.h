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
    // Cuts the file to size and flushes that to disk: a write that failed, perhaps after its bytes went in,
    // is taken back so that nobody counts them.
    virtual std::error_code Truncate(std::uint64_t size) = 0;
};

// The files the program writes — calls, the run log, settings backups, exports, the schemes file — are
// read and written only through this port. Writes must survive a
// crash or a power loss the moment they report success, because the caller marks a call recorded as soon
// as its append succeeds.
class DurableFiles {
public:
    virtual ~DurableFiles() = default;

    // Writes data at offset of the regular file at path (never through a symlink) in one write and flushes
    // file (and, for a new file, its folder entry) to disk. A missing file is created; a missing folder is
    // not. Returns the failure, or an empty error code once the bytes are on disk.
    virtual std::error_code WriteAt(const std::string& path, std::uint64_t offset,
                                    std::span<const std::uint8_t> data) = 0;

    // Replaces target with a copy of source, as ReplaceAtomically does.
    virtual std::error_code ReplaceWithCopy(const std::string& source, const std::string& target) = 0;

    // Replaces the file at target with data: written to a new temporary file beside it (created
    // exclusively, under a name nobody can guess, never through a symlink), flushed, renamed over target,
    // and the folder flushed, so target is always either the old or the complete new file. A symlink at
    // target is replaced, never followed; anything else that is not a regular file (a folder, a FIFO, a
    // device) is refused with IkkeAlmindeligFil and left alone. A missing folder is not created.
    virtual std::error_code ReplaceAtomically(const std::string& target,
                                              std::span<const std::uint8_t> data) = 0;

    // Creates the folder at path and every missing folder above it, each the user's alone (0700: calls,
    // settings and their backups are nobody else's to list). An existing folder is left as it is.
    virtual std::error_code CreateFolders(const std::string& path) = 0;

    // Opens the file at path for reading without ever waiting for a writer or a device, and only when it is
    // a regular file (IkkeAlmindeligFil otherwise). A missing file gives no_such_file_or_directory.
    virtual std::unique_ptr<OpenFile> OpenForReading(const std::string& path, std::error_code& ec) = 0;

    // Opens the regular file at path (never through a symlink) for reading and writing under an exclusive
    // lock that every process using this port honours, held until the returned file goes: finding the end of
    // the file and writing there are then one step. create: a missing file is created (two processes creating
    // it at once both succeed); its folder is not.
    virtual std::unique_ptr<OpenFile> OpenLocked(const std::string& path, bool create,
                                                 std::error_code& ec) = 0;
};

} // namespace km
