#pragma once

#include "common/DurableFiles.h"

namespace km::platform {

// Durable writes with POSIX calls: pwrite + fsync, and for a new file or a rename also an fsync of
// the folder, so the directory entry survives a power loss too. Locks are flock locks on the file; new
// files are the user's alone (0600). Written files are opened with O_NOFOLLOW: a symlink planted in
// place of a data file or the run log is refused, not written through.
class PosixDurableFiles : public DurableFiles {
public:
    std::error_code WriteAt(const std::string& path, std::uint64_t offset,
                            std::span<const std::uint8_t> data) override;
    std::error_code ReplaceWithCopy(const std::string& source, const std::string& target) override;
    std::error_code ReplaceAtomically(const std::string& target, std::span<const std::uint8_t> data) override;
    std::error_code CreateFolders(const std::string& path) override;
    std::unique_ptr<OpenFile> OpenForReading(const std::string& path, std::error_code& ec) override;
    std::unique_ptr<OpenFile> OpenLocked(const std::string& path, bool create, std::error_code& ec) override;
};

} // namespace km::platform
