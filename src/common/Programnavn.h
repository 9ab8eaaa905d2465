#pragma once

namespace km {

// The program's name: the caption of its windows and the title of its message boxes.
inline constexpr const char* kProgramnavn = "Tarnvig's Kaldometer";

} // namespace km
