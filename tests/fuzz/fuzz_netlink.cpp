// One datagram of the kernel's routing socket of any bytes: the links and addresses read from it stay
// inside it, and a second reading gives the same.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/link/Rtnetlink.h"

using namespace km::platform::link;

namespace {

std::vector<std::string> Read(const char* data, std::size_t size, int& done) {
    std::vector<std::string> out;
    done = LaesDatagram(data, size, 7, [&](const LinkNyt& n) {
        km::fuzz::Require(n.navn.size() < size || size == 0, "a name longer than the datagram");
        km::fuzz::Require(n.adresse.size() <= size, "an address longer than the datagram");
        out.push_back(std::to_string(static_cast<int>(n.art)) + " " + std::to_string(n.index) + " " + n.navn +
                      " " + std::to_string(n.flags) + " " + n.adresse);
    });
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The socket's buffer is aligned as the kernel's messages are.
    std::vector<std::uint32_t> aligned((size + 3) / 4 + 1);
    if (size > 0) {
        std::memcpy(aligned.data(), data, size);
    }
    const char* bytes = reinterpret_cast<const char*>(aligned.data());
    int done = 0;
    const std::vector<std::string> first = Read(bytes, size, done);
    int again = 0;
    km::fuzz::Require(Read(bytes, size, again) == first && again == done,
                      "the same datagram read differently");
    return 0;
}
