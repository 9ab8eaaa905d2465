#pragma once

#include <utility>
#include <vector>

#include <QByteArray>
#include <QtGlobal>

namespace km::test {

// Sets or clears environment variables for one test and puts the old values back.
struct ScopedEnv {
    std::vector<std::pair<const char*, QByteArray>> old;
    void Set(const char* name, const QByteArray& value) {
        old.emplace_back(name, qgetenv(name));
        qputenv(name, value);
    }
    void Unset(const char* name) {
        old.emplace_back(name, qgetenv(name));
        qunsetenv(name);
    }
    ~ScopedEnv() {
        for (auto it = old.rbegin(); it != old.rend(); ++it) {
            it->second.isNull() ? qunsetenv(it->first) : qputenv(it->first, it->second);
        }
    }
};

} // namespace km::test
