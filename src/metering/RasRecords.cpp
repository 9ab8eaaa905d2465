/*
 * Checks the size fields of callers' records and shortens texts that are too long for their fixed
 * fields.
 */
#include "metering/RasRecords.h"

#include <cstring>

namespace km {

unsigned CheckConnRecordSize(std::span<const RasConnRecord> buffer) {
    return buffer.empty() || buffer[0].dwSize != sizeof(RasConnRecord) ? kRasErrInvalidSize : kRasOk;
}

unsigned CheckStatusSize(const RasConnStatus& status) {
    return status.dwSize != sizeof(RasConnStatus) ? kRasErrInvalidSize : kRasOk;
}

void CopyRasText(char* dst, std::size_t size, std::string_view src) {
    std::size_t n = src.size();
    // One byte is kept for the ending zero. src[n] is the first byte dropped; while it is a
    // continuation byte, the cut would split a character and moves back. With size 4, "abø" (four
    // bytes) goes from n = 3 to 2.
    if (n > size - 1) {
        n = size - 1;
        while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) {
            --n;
        }
    }
    std::memcpy(dst, src.data(), n);
    std::memset(dst + n, 0, size - n);
}

void FillStatusDevice(RasConnStatus& status, std::string_view deviceType, std::string_view deviceName) {
    CopyRasText(status.szDeviceType, sizeof status.szDeviceType, deviceType);
    CopyRasText(status.szDeviceName, sizeof status.szDeviceName, deviceName);
}

} // namespace km
