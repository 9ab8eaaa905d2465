#pragma once

#include <cstdint>
#include <string>

namespace km {

// Repairs a stored number that cannot be read as an integer: tells the user, writes vaerdi under the
// value name felt of the selected connection's section and shows it in the matching edit field.
class HeltalsfejlRetter {
public:
    virtual ~HeltalsfejlRetter() = default;
    virtual void Heltalsfejl(const std::string& felt, const std::string& vaerdi) = 0;
};

// The integer that the stored text tekst holds. When it holds none, tekst becomes erstatning (so the user
// is told once per loading), retter is told when given, and the answer is vaerdi.
std::int32_t HeltalEllerRet(std::string& tekst, const char* felt, const char* erstatning, std::int32_t vaerdi,
                            HeltalsfejlRetter* retter);

} // namespace km
