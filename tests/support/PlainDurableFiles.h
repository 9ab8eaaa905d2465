/*
 * Carries out file operations on real files through standard streams, counting attempts and
 * failing on request. Work goes two ways: directly by path on PlainDurableFiles, or through a
 * PlainOpenFile that its Open hands out. An open file keeps references to the owner's write
 * counter, failWrite and sync, so it must not outlive the PlainDurableFiles it came from. Counters
 * rise before the failure switches are looked at, so refused attempts are counted too.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "common/DurableFiles.h"

namespace km::test {

// A disk whose flush fails after the bytes went in, as fsync's EIO does, and what taking them back does.
struct PlainSyncFaults {
    int failSyncs = 0;         // so many writes of open files go in and then report EIO
    bool failTruncate = false; // taking a write back fails too
    int truncates = 0;
};

// An open file over a plain stream; no lock (core tests run in one process).
class PlainOpenFile : public OpenFile {
public:
    // The in and out mode neither creates nor empties a file, so the path must already exist, and
    // it must be writable even when the caller just wants to read.
    PlainOpenFile(const std::string& path, int& writes, const bool& failWrite, bool failThis,
                  PlainSyncFaults& sync)
        : path_(path), f_(path, std::ios::in | std::ios::out | std::ios::binary), writes_(writes),
          failWrite_(failWrite), failThis_(failThis), sync_(sync) {}
    // Meaningful right after construction; later the stream state reflects the last operation, and
    // a short read would turn this false.
    bool ok() const { return static_cast<bool>(f_); }

    std::error_code Size(std::uint64_t& size) override {
        std::error_code ec;
        // Asks the file system, not the stream, and so relies on WriteAt having flushed.
        size = std::filesystem::file_size(path_, ec);
        return ec;
    }
    std::error_code ReadAt(std::uint64_t offset, std::span<std::uint8_t> into, std::size_t& got) override {
        // An earlier read past the end leaves the stream failed, and without this the seek would
        // fail as well.
        f_.clear();
        f_.seekg(static_cast<std::streamoff>(offset));
        f_.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
        got = static_cast<std::size_t>(f_.gcount());
        // A short read is no error: 64 bytes asked for at offset 80 of a 100-byte file give got =
        // 20 and success. Callers must check got.
        return f_.bad() ? std::make_error_code(std::errc::io_error) : std::error_code{};
    }
    std::error_code WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) override {
        ++writes_;
        if (failWrite_ || failThis_) {
            return std::make_error_code(std::errc::no_space_on_device);
        }
        f_.clear();
        f_.seekp(static_cast<std::streamoff>(offset));
        f_.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        f_.flush();
        // The bytes are already in the file when this error is reported. With failSyncs = 2 the
        // first two writes that go through report an error and the third succeeds; a write that
        // fails by itself uses none up.
        if (f_ && sync_.failSyncs > 0) {
            --sync_.failSyncs;
            return std::make_error_code(std::errc::io_error);
        }
        return f_ ? std::error_code{} : std::make_error_code(std::errc::io_error);
    }
    std::error_code Truncate(std::uint64_t size) override {
        ++sync_.truncates;
        // The file keeps its length here, so the bytes that should have been taken back stay in
        // it.
        if (sync_.failTruncate) {
            return std::make_error_code(std::errc::io_error);
        }
        f_.flush();
        std::error_code ec;
        std::filesystem::resize_file(path_, size, ec);
        return ec;
    }

private:
    std::string path_;
    std::fstream f_;
    int& writes_;
    // A reference, so a test can switch failure on and off while the file is open; failThis_ is a
    // copy, settled at opening.
    const bool& failWrite_;
    bool failThis_;
    PlainSyncFaults& sync_;
};

// The durable-write port over plain streams (no flush to disk), for core tests. It records what it
// was asked and can be told to fail.
class PlainDurableFiles : public DurableFiles {
public:
    // Counts WriteAt by path and on open files alike; ReplaceAtomically has its own counter.
    int writes = 0;
    int copies = 0;
    int replaces = 0;
    bool failWrite = false;
    bool failCopy = false;
    // Compared as text, so the path must be spelled just as the caller passes it.
    std::string failWritesTo; // a file whose writes fail, while the others' go through
    PlainSyncFaults sync;

    std::unique_ptr<OpenFile> OpenForReading(const std::string& path, std::error_code& ec) override {
        return Open(path, false, ec);
    }
    std::unique_ptr<OpenFile> OpenLocked(const std::string& path, bool create, std::error_code& ec) override {
        return Open(path, create, ec);
    }

    std::error_code WriteAt(const std::string& path, std::uint64_t offset,
                            std::span<const std::uint8_t> data) override {
        ++writes;
        if (failWrite || path == failWritesTo) {
            return std::make_error_code(std::errc::no_space_on_device);
        }
        // The stream below cannot create a file, so a missing one is made empty first. This fails
        // when the folder is missing.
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
        // Checked after close, so that an error while the last buffered bytes are written also
        // counts.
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

    std::error_code ReplaceAtomically(const std::string& target,
                                      std::span<const std::uint8_t> data) override {
        ++replaces;
        if (failWrite || target == failWritesTo) {
            return std::make_error_code(std::errc::no_space_on_device);
        }
        namespace fs = std::filesystem;
        std::error_code ec;
        // Looks at a link itself, not at what it points to. A link or a missing target is
        // accepted, while a folder or a device is refused.
        const fs::file_status st = fs::symlink_status(target, ec);
        if (fs::exists(st) && !fs::is_regular_file(st) && !fs::is_symlink(st)) {
            return IkkeAlmindeligFil();
        }
        // Beside the target, so the rename stays within one file system.
        const std::string temp = target + ".plain.tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            // Also catches a temporary file that could not be opened, since a failed stream stays
            // failed. The target is untouched at this point.
            if (!out.flush()) {
                fs::remove(temp, ec);
                return std::make_error_code(std::errc::no_such_file_or_directory);
            }
        }
        // Done before the rename, so the target never appears under its name with wider
        // permissions.
        fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, ec);
        fs::rename(temp, target, ec);
        if (ec) {
            // A separate code, so a successful removal does not wipe out the rename's error.
            std::error_code ignore;
            fs::remove(temp, ignore);
        }
        return ec;
    }

    std::error_code CreateFolders(const std::string& path) override {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path made;
        // For /a/b this visits /, /a and /a/b in turn. Just the folders made here are restricted
        // to the owner; existing ones keep their permissions.
        for (const fs::path& part : fs::path(path)) {
            made /= part;
            if (!made.empty() && !fs::exists(made, ec) && fs::create_directory(made, ec)) {
                fs::permissions(made, fs::perms::owner_all, ec);
            }
            if (ec) {
                return ec;
            }
        }
        // A plain file already standing at the path passes the loop, and is caught here.
        return fs::is_directory(path, ec) ? ec : std::make_error_code(std::errc::not_a_directory);
    }

private:
    std::unique_ptr<OpenFile> Open(const std::string& path, bool create, std::error_code& ec) {
        namespace fs = std::filesystem;
        const fs::file_status st = fs::status(path, ec);
        if (!fs::exists(st)) {
            // Folders are not made here; the parent must exist beforehand, for instance through
            // CreateFolders.
            if (!create || !fs::is_directory(fs::path(path).parent_path())) {
                ec = std::make_error_code(std::errc::no_such_file_or_directory);
                return nullptr;
            }
            std::ofstream{path, std::ios::binary};
        } else if (!fs::is_regular_file(st)) {
            ec = IkkeAlmindeligFil();
            return nullptr;
        }
        // failWritesTo is compared once, now: changing it later does not affect files already
        // open.
        auto file = std::make_unique<PlainOpenFile>(path, writes, failWrite, path == failWritesTo, sync);
        if (!file->ok()) {
            ec = std::make_error_code(std::errc::permission_denied);
            return nullptr;
        }
        // Looking up a missing path can leave an error in ec even though the file has since been
        // created.
        ec.clear();
        return file;
    }
};

} // namespace km::test
