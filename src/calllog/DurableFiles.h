#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <system_error>

namespace km {

// Writes that must survive a crash or a power loss the moment they report success. The call data
// files are written only through this port, because the caller marks a call recorded as soon as its
// append succeeds.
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
};

} // namespace km
