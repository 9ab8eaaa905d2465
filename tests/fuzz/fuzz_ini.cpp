// Initialization file text of any bytes: parsing never fails, and what it writes reads back the same.
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "common/Text.h"
#include "settings/IniFile.h"

using namespace km;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const IniFile first = IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const IniFile::Section& s : first.Sections()) {
        for (const IniFile::Value& v : s.values) {
            const auto read = first.Read(s.name, v.name);
            fuzz::Require(read.has_value(), "a listed value cannot be read");
        }
    }
    // Characters that Windows-1252 cannot hold are written as "?", so two such names may become one;
    // the file format cannot do better. Every other file reads back as it was written.
    for (const IniFile::Section& s : first.Sections()) {
        bool lossless = Cp1252ToUtf8(Utf8ToCp1252(s.name)) == s.name;
        for (const IniFile::Value& v : s.values) {
            lossless = lossless && Cp1252ToUtf8(Utf8ToCp1252(v.name)) == v.name &&
                       Cp1252ToUtf8(Utf8ToCp1252(v.text)) == v.text;
        }
        if (!lossless) {
            return 0;
        }
    }
    const std::string written = first.Serialize();
    const IniFile second = IniFile::Parse(written);
    fuzz::Require(second.Serialize() == written, "a written file does not read back the same");
    return 0;
}
