#include "cli/CliSupport.h"

#include <cstdio>

#include "cli/Command.h"

namespace km::cli {

void ErrorLine(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

int Failure(const std::string& message) {
    ErrorLine(message);
    return kFailure;
}

int BadUsage(const std::string& message) {
    ErrorLine(message);
    return kUsage;
}

std::optional<int> DigitsAt(const std::string& s, std::size_t from, std::size_t count) {
    if (s.size() < from + count) {
        return std::nullopt;
    }
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return std::nullopt;
        }
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

std::optional<TDateTime> ParseDate(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') {
        return std::nullopt;
    }
    const auto y = DigitsAt(s, 0, 4), m = DigitsAt(s, 5, 2), d = DigitsAt(s, 8, 2);
    if (!y || !m || !d || !IsValidDate(*y, *m, *d)) {
        return std::nullopt;
    }
    return EncodeDate(*y, *m, *d);
}

std::optional<TDateTime> ParseClock(const std::string& s, bool withSeconds) {
    if (s.size() != (withSeconds ? 8u : 5u) || s[2] != ':' || (withSeconds && s[5] != ':')) {
        return std::nullopt;
    }
    const auto h = DigitsAt(s, 0, 2), m = DigitsAt(s, 3, 2);
    const auto sec = withSeconds ? DigitsAt(s, 6, 2) : std::optional<int>(0);
    if (!h || !m || !sec || *h > 23 || *m > 59 || *sec > 59) {
        return std::nullopt;
    }
    return EncodeTime(*h, *m, *sec);
}

std::optional<TDateTime> ParseDateOrDateTime(const std::string& s) {
    if (s.size() == 10) {
        return ParseDate(s);
    }
    if (s.size() != 19 || s[10] != ' ') {
        return std::nullopt;
    }
    const auto date = ParseDate(s.substr(0, 10));
    const auto time = ParseClock(s.substr(11), true);
    if (!date || !time) {
        return std::nullopt;
    }
    return *date + *time;
}

bool Options::Has(const std::string& name) const {
    return given_.count(name) != 0;
}

std::optional<std::string> Options::Get(const std::string& name) const {
    const auto it = given_.find(name);
    if (it == given_.end() || it->second.empty()) {
        return std::nullopt;
    }
    return it->second.front();
}

std::vector<std::string> Options::All(const std::string& name) const {
    const auto it = given_.find(name);
    return it == given_.end() ? std::vector<std::string>{} : it->second;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args,
                                    std::initializer_list<OptionSpec> known, std::size_t positional) {
    if (args.size() < positional) {
        return std::nullopt;
    }
    Options out;
    for (std::size_t i = 0; i < positional; ++i) {
        if (args[i].rfind("--", 0) == 0) {
            return std::nullopt;
        }
        out.positional_.push_back(args[i]);
    }
    for (std::size_t i = positional; i < args.size(); ++i) {
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& k : known) {
            if (args[i] == k.name) {
                spec = &k;
            }
        }
        if (spec == nullptr || (spec->kind != OptionKind::List && out.Has(args[i]))) {
            return std::nullopt;
        }
        std::vector<std::string>& values = out.given_[args[i]];
        if (spec->kind == OptionKind::Flag) {
            continue;
        }
        if (i + 1 >= args.size()) {
            return std::nullopt;
        }
        values.push_back(args[++i]);
    }
    return out;
}

} // namespace km::cli
