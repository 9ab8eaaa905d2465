#pragma once

#include <string>

namespace km {

// Repairs a stored number that cannot be read as an integer: tells the user, writes vaerdi under the
// value name felt of the selected connection's section and shows it in the matching edit field.
class HeltalsfejlRetter {
public:
    virtual ~HeltalsfejlRetter() = default;
    virtual void Heltalsfejl(const std::string& felt, const std::string& vaerdi) = 0;
};

} // namespace km
