#pragma once

#include <QString>
#include <string>

namespace km::platform {

// Core's texts are UTF-8 std::string; Qt's are QString. The one conversion each way.
inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

inline std::string Std(const QString& s) {
    return s.toStdString();
}

} // namespace km::platform
