/*
 * Checks the helpers that fill RAS records: the dwSize check, the filling of a caller's array from
 * a list of connections, and the cutting of a text to a fixed field. The fill tests bring their
 * own Conn list and the callable of FieldsOf, which turns one Conn into a record's fields or into
 * nothing, so no dialup network is needed.
 */
#include "metering/RasRecords.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace km {
namespace {

struct Conn {
    RasHandle handle;
    std::string name;
    bool listed;
};

auto FieldsOf() {
    return [](const Conn& c) -> std::optional<RasConnFields> {
        if (!c.listed) {
            return std::nullopt;
        }
        return RasConnFields{c.handle, c.name, "modem", "Modem 1"};
    };
}

TEST(RasRecords, RecordSizesAreChecked) {
    std::array<RasConnRecord, 2> records{};
    EXPECT_EQ(CheckConnRecordSize(records), kRasOk);
    EXPECT_EQ(CheckConnRecordSize(std::span<const RasConnRecord>{}), kRasErrInvalidSize);
    // The second record keeps its right size: one wrong element is enough to have the array
    // refused.
    records[0].dwSize = sizeof(RasConnRecord) - 4;
    EXPECT_EQ(CheckConnRecordSize(records), kRasErrInvalidSize);

    RasConnStatus status;
    EXPECT_EQ(CheckStatusSize(status), kRasOk);
    status.dwSize = 0;
    EXPECT_EQ(CheckStatusSize(status), kRasErrInvalidSize);
}

TEST(RasRecords, OnlyListedConnectionsAreCountedAndFilled) {
    const std::vector<Conn> conns{{7, "Net", true}, {8, "Skjult", false}, {9, "Arbejde", true}};
    std::array<RasConnRecord, 2> records{};
    // Starts at a wrong value, so the 2 below can only come from the call.
    std::size_t count = 99;
    ASSERT_EQ(FillConnRecords(records, count, conns, FieldsOf()), kRasOk);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(records[0].hrasconn, 7u);
    // Handle 8 is passed over without leaving a gap, so 9 stands in the second record.
    EXPECT_STREQ(records[1].szEntryName, "Arbejde");
    EXPECT_STREQ(records[1].szDeviceType, "modem");
    EXPECT_STREQ(records[1].szDeviceName, "Modem 1");
}

TEST(RasRecords, TooSmallABufferGetsTheCountNeededAndIsLeftAsItWas) {
    const std::vector<Conn> conns{{7, "Net", true}, {9, "Arbejde", true}};
    std::array<RasConnRecord, 1> records{};
    std::size_t count = 0;
    EXPECT_EQ(FillConnRecords(records, count, conns, FieldsOf()), kRasErrBufferTooSmall);
    EXPECT_EQ(count, 2u);
    // The first connection would have fitted, yet nothing is filled in part.
    EXPECT_EQ(records[0].hrasconn, 0u);
    EXPECT_STREQ(records[0].szEntryName, "");
}

TEST(RasRecords, ALongTextIsCutBeforeAWholeCharacter) {
    // "ø" is two bytes: a field of 4 holds "ab" and the terminator, never half of the "ø".
    std::array<char, 4> field;
    // With x in every byte, comparing all four also shows that the bytes after the text are
    // zeroed.
    field.fill('x');
    CopyRasText(field.data(), field.size(), "abø");
    EXPECT_EQ(std::string(field.data(), field.size()), std::string("ab\0\0", 4));
    // One byte for the a, two for the ø and the terminator make 4 exactly; the b is dropped.
    CopyRasText(field.data(), field.size(), "aøb");
    EXPECT_EQ(std::string(field.data(), field.size()), std::string("a\xC3\xB8\0", 4));
    CopyRasText(field.data(), field.size(), "");
    EXPECT_EQ(std::string(field.data(), field.size()), std::string(4, '\0'));
}

} // namespace
} // namespace km
