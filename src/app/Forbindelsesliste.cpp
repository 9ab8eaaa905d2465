/*
 * Converts between the phonebook's names and the rows of a list that has one extra caption in
 * front. An entry's row is therefore its index in navne_ plus one.
 */
#include "app/Forbindelsesliste.h"

#include "common/Tekst.h"
#include "common/Text.h"

namespace km {

std::string OpretNyForbindelse() {
    return Tr("Tilslut", "Opret ny forbindelse");
}

Forbindelsesliste Forbindelsesliste::FraTekster(const std::vector<std::string>& tekster) {
    Forbindelsesliste l;
    // From {caption, A, B} navne_ becomes {A, B}; a list with the caption alone, or with nothing,
    // leaves it empty.
    if (tekster.size() > kOpret + 1) {
        l.navne_.assign(tekster.begin() + kOpret + 1, tekster.end());
    }
    return l;
}

std::vector<std::string> Forbindelsesliste::Tekster() const {
    std::vector<std::string> tekster{OpretNyForbindelse()};
    tekster.insert(tekster.end(), navne_.begin(), navne_.end());
    return tekster;
}

std::string Forbindelsesliste::Navn(int emne) const {
    if (!ErForbindelse(emne) || emne > AntalForbindelser()) {
        return {};
    }
    return navne_[static_cast<std::size_t>(emne - 1)];
}

int Forbindelsesliste::Find(const std::string& navn) const {
    for (std::size_t i = 0; i < navne_.size(); ++i) {
        if (SameText(navne_[i], navn)) {
            return static_cast<int>(i) + 1;
        }
    }
    return kIngen;
}

} // namespace km
