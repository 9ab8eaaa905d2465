#pragma once

// The record checks and fills every dial-up network adapter makes the same way: the size field of the
// caller's records, the count of EnumConnections and the texts cut to their fixed fields.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "metering/DialupNetwork.h"

namespace km {

// kRasErrInvalidSize unless the buffer has a first record whose dwSize is the record's size.
unsigned CheckConnRecordSize(std::span<const RasConnRecord> buffer);
// kRasErrInvalidSize unless status.dwSize is the record's size.
unsigned CheckStatusSize(const RasConnStatus& status);

// Copies a text into a fixed zero-terminated field of size bytes, cut at a UTF-8 character boundary; the
// rest of the field is zeroed.
void CopyRasText(char* dst, std::size_t size, std::string_view src);

// What one listed connection puts into its record.
struct RasConnFields {
    RasHandle handle = 0;
    std::string_view entry;
    std::string_view deviceType;
    std::string_view deviceName;
};

// The device fields of a status record.
void FillStatusDevice(RasConnStatus& status, std::string_view deviceType, std::string_view deviceName);

// The answer of EnumConnections after CheckConnRecordSize: fieldsOf gives the fields of a connection that
// is listed and nothing for one that is not. count := the number of listed connections; when they do not
// fit, kRasErrBufferTooSmall and nothing is filled.
template <class Conns, class FieldsOf>
unsigned FillConnRecords(std::span<RasConnRecord> buffer, std::size_t& count, const Conns& conns,
                         FieldsOf fieldsOf) {
    std::size_t n = 0;
    for (const auto& c : conns) {
        n += fieldsOf(c).has_value() ? 1 : 0;
    }
    count = n;
    if (n > buffer.size()) {
        return kRasErrBufferTooSmall;
    }
    std::size_t i = 0;
    for (const auto& c : conns) {
        const std::optional<RasConnFields> f = fieldsOf(c);
        if (!f) {
            continue;
        }
        RasConnRecord& r = buffer[i++];
        r.dwSize = sizeof(RasConnRecord);
        r.hrasconn = f->handle;
        CopyRasText(r.szEntryName, sizeof r.szEntryName, f->entry);
        CopyRasText(r.szDeviceType, sizeof r.szDeviceType, f->deviceType);
        CopyRasText(r.szDeviceName, sizeof r.szDeviceName, f->deviceName);
    }
    return kRasOk;
}

} // namespace km
