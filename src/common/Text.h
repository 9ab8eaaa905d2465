#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text inside the program is UTF-8; every file boundary is Windows-1252.
namespace km {

// A character that Windows-1252 cannot hold becomes "?"; invalid UTF-8 bytes too.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view cp1252);

// Whether bytes are well-formed UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

// Number of characters (code points) in a UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);
// The first n characters, never cutting a character in two.
std::string Utf8Left(std::string_view utf8, std::size_t n);

// Upper case over every letter of Windows-1252 (a-z, æøå, é, ü, š, œ, ž, ÿ ...), other characters unchanged.
std::string FoldCase(std::string_view utf8);
// Comparison without regard to case, as the registry compares names.
bool SameText(std::string_view a, std::string_view b);

std::string Trim(std::string_view s);
std::string UpperAscii(std::string_view s);

} // namespace km
