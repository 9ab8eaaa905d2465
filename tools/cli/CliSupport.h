#pragma once

// What the command groups share: messages on stderr with their exit status, and the date and time
// forms of the command line.

#include <cstddef>
#include <optional>
#include <string>

#include "common/DateTime.h"

namespace km::cli {

// line and a line end on stderr.
void ErrorLine(const std::string& line);

// message on stderr; kFailure.
int Failure(const std::string& message);

// message on stderr; kUsage.
int BadUsage(const std::string& message);

// The count digits of s from from as a number; nothing when s is shorter or one of them is no digit.
std::optional<int> DigitsAt(const std::string& s, std::size_t from, std::size_t count);

// YYYY-MM-DD, a real date.
std::optional<TDateTime> ParseDate(const std::string& s);

// HH:MM, or HH:MM:SS with seconds: a time of day.
std::optional<TDateTime> ParseClock(const std::string& s, bool withSeconds);

// YYYY-MM-DD or YYYY-MM-DD HH:MM:SS.
std::optional<TDateTime> ParseDateOrDateTime(const std::string& s);

} // namespace km::cli
