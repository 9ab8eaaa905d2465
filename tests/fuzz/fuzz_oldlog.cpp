// A first version's monthly log of any bytes: imported into the data files, whose old price texts are
// then repaired; every call said to be appended is there.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "calllog/Konvertering.h"
#include "calllog/Opkald.h"
#include "common/Faelles.h"
#include "platform/posix/PosixDurableFiles.h"

using namespace km;

namespace {

std::uintmax_t RecordBytes(const std::filesystem::path& folder) {
    std::uintmax_t total = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        total += e.file_size();
    }
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string log = fuzz::WriteScratch("km031998.log", data, size);
    const std::filesystem::path out = fuzz::Scratch() / "data";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    platform::PosixDurableFiles files;
    int appended = -1;
    try {
        appended = ImporterLogfil(log, out.string() + "/", false, files);
    } catch (const KonverteringsFejl&) {
        // A malformed call is reported to the user; the calls before it stay appended.
    }
    if (appended >= 0) {
        fuzz::Require(RecordBytes(out) == static_cast<std::uintmax_t>(appended) * kOpkaldBytes,
                      "the calls said to be appended are not the records written");
    }
    for (const auto& e : std::filesystem::directory_iterator(out)) {
        try {
            RetDatafil(e.path().string(), files);
        } catch (const KonverteringsFejl&) {
        }
    }
    return 0;
}
