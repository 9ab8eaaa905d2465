/*
 * Keeps the run's language in one atomic value and turns Danish source texts into that language.
 * Tr reads the value at each call and searches the sorted English catalogue; Udfyld then puts the
 * varying parts into the text it returned.
 */
#include "common/Tekst.h"

#include <algorithm>
#include <atomic>
#include <tuple>

namespace km {

namespace {

std::atomic<Sprog> valgtSprog{Sprog::Dansk};

// The code must stand alone or be followed by a separator: "da_DK.UTF-8" matches, "dan" does not.
bool ErDansk(std::string_view navn) {
    return navn == "da" || navn.starts_with("da_") || navn.starts_with("da.") || navn.starts_with("da@");
}

} // namespace

void VaelgSprog(Sprog sprog) {
    valgtSprog.store(sprog, std::memory_order_relaxed);
}

Sprog ValgtSprog() {
    return valgtSprog.load(std::memory_order_relaxed);
}

Sprog SprogFraMiljoe(const char* (*miljoe)(const char* navn)) {
    for (const char* variabel : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* vaerdi = miljoe(variabel);
        if (vaerdi == nullptr || *vaerdi == '\0') {
            continue;
        }
        std::string_view navn(vaerdi);
        // "en:da" is cut to "en"; without a colon, find gives npos and the whole value is kept.
        navn = navn.substr(0, navn.find(':'));
        return ErDansk(navn) ? Sprog::Dansk : Sprog::Engelsk;
    }
    return Sprog::Engelsk;
}

std::string Tr(const char* kontekst, const char* dansk) {
    if (ValgtSprog() == Sprog::Dansk) {
        return dansk;
    }
    const auto katalog = EngelskKatalog();
    const auto noegle = std::make_tuple(std::string_view(kontekst), std::string_view(dansk));
    const auto it =
        std::lower_bound(katalog.begin(), katalog.end(), noegle, [](const KatalogPost& p, const auto& n) {
            return std::tie(p.kontekst, p.dansk) < n;
        });
    // lower_bound gives the first entry not less than the key, possibly the end or another text,
    // so both parts are compared again. An empty translation falls back to Danish.
    if (it != katalog.end() && it->kontekst == std::get<0>(noegle) && it->dansk == std::get<1>(noegle) &&
        !it->oversat.empty()) {
        return std::string(it->oversat);
    }
    return dansk;
}

std::string Udfyld(std::string_view skabelon, std::initializer_list<std::string_view> vaerdier) {
    std::string ud;
    ud.reserve(skabelon.size());
    for (std::size_t i = 0; i < skabelon.size(); ++i) {
        const char c = skabelon[i];
        if (c == '%' && i + 1 < skabelon.size() && skabelon[i + 1] >= '1' && skabelon[i + 1] <= '9') {
            // "%2" gives index 1. With two values "%3" gives 2, so the % is copied as it stands.
            const auto nummer = static_cast<std::size_t>(skabelon[i + 1] - '1');
            if (nummer < vaerdier.size()) {
                ud += *(vaerdier.begin() + nummer);
                ++i;
                continue;
            }
        }
        ud += c;
    }
    return ud;
}

} // namespace km
