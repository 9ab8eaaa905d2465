/*
 * Builds 148-byte call records as raw bytes and moves them to and from files, so that a test holds
 * the layout itself. A record starts zeroed; each setter writes at its offset and returns the
 * record, so calls chain and a later one overwrites an earlier one. Call gives a filled record,
 * WriteRecords joins records into one file through WriteFile, and ReadFile gives the bytes back.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace km::test {

// One 148-byte call record built byte by byte from the layout of the data files, independent of the
// program's own coder. Strings are given as Windows-1252 bytes.
struct RecordBytes {
    std::uint8_t b[148] = {};

    RecordBytes& Status(std::uint8_t s) {
        b[0] = s;
        return *this;
    }
    RecordBytes& Start(double days) {
        std::uint64_t u;
        std::memcpy(&u, &days, 8);
        // Low byte first: 1.0 is 0x3FF0000000000000, so b[10] becomes 0xF0 and b[11] becomes 0x3F.
        for (int i = 0; i < 8; ++i) {
            b[4 + i] = static_cast<std::uint8_t>(u >> (8 * i));
        }
        return *this;
    }
    // Writes a length byte and then the text: Klokken("12:00") puts 5 in b[12] and the text in
    // b[13] to b[17]. The text is copied uncut, so it must end before the next field. A lengthByte
    // of 0 or more replaces the true length, for a record whose length byte disagrees with its
    // text.
    RecordBytes& Short(int offset, const std::string& ansi, int lengthByte = -1) {
        b[offset] = static_cast<std::uint8_t>(lengthByte >= 0 ? lengthByte : static_cast<int>(ansi.size()));
        std::memcpy(b + offset + 1, ansi.data(), ansi.size());
        return *this;
    }
    RecordBytes& Klokken(const std::string& s) { return Short(12, s); }
    RecordBytes& Forbindelse(const std::string& s) { return Short(21, s); }
    RecordBytes& Tid(const std::string& s) { return Short(54, s); }
    RecordBytes& Pris(const std::string& s) { return Short(63, s); }
    RecordBytes& Bruger(const std::string& s) { return Short(76, s); }
    RecordBytes& Note(const std::string& s) { return Short(120, s); }
    RecordBytes& U16(int offset, std::uint16_t v) {
        b[offset] = static_cast<std::uint8_t>(v);
        b[offset + 1] = static_cast<std::uint8_t>(v >> 8);
        return *this;
    }
    RecordBytes& Sek(std::uint16_t v) { return U16(110, v); }
    RecordBytes& Oere(std::uint16_t v) { return U16(112, v); }
    RecordBytes& Reserveret2(std::int32_t v) {
        // The cast keeps the bit pattern, so -1 gives four 0xFF bytes.
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            b[116 + i] = static_cast<std::uint8_t>(u >> (8 * i));
        }
        return *this;
    }
    // Fills the padding bytes, which readers must ignore.
    RecordBytes& Padding(std::uint8_t v) {
        for (int i : {1, 2, 3, 109, 115, 145, 146, 147}) {
            b[i] = v;
        }
        return *this;
    }
    std::vector<std::uint8_t> Bytes() const { return {b, b + 148}; }
};

// A call of a given day, time, seconds and øre, with texts that identify it.
inline RecordBytes Call(double start, std::uint16_t sek, std::uint16_t oere,
                        const std::string& klokken = "12:00") {
    RecordBytes r;
    r.Status(1).Start(start).Klokken(klokken).Forbindelse("Net").Tid("00:01:00").Pris("1,00").Bruger("Ib");
    r.Sek(sek).Oere(oere);
    return r;
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The tail follows the last whole record, so a file can end off the 148-byte grid: two records and
// a 10-byte tail give 306 bytes.
inline void WriteRecords(const std::string& path, const std::vector<RecordBytes>& records,
                         const std::vector<std::uint8_t>& tail = {}) {
    std::vector<std::uint8_t> bytes;
    for (const RecordBytes& r : records) {
        bytes.insert(bytes.end(), r.b, r.b + 148);
    }
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    WriteFile(path, bytes);
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

} // namespace km::test
