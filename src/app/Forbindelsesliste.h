#pragma once

// The items of the connections window's list lwForbindelser: item 0 is "Opret ny forbindelse" and stays,
// items 1..n are the phonebook's entries in order, -1 is no item. Every rule about these numbers is here.

#include <string>
#include <utility>
#include <vector>

namespace km {

// The caption of item 0.
std::string OpretNyForbindelse();

class Forbindelsesliste {
public:
    static constexpr int kIngen = -1;
    static constexpr int kOpret = 0;

    // An entry of the phonebook: neither "Opret ny forbindelse" nor no item.
    static bool ErForbindelse(int emne) { return emne > kOpret; }
    static bool ErOpret(int emne) { return emne == kOpret; }

    // The list of every item's caption (as Tekster gives them); an empty one has no entries.
    static Forbindelsesliste FraTekster(const std::vector<std::string>& tekster);

    void Saet(std::vector<std::string> navne) { navne_ = std::move(navne); }
    // The entries, items 1..n.
    const std::vector<std::string>& Navne() const { return navne_; }
    int AntalForbindelser() const { return static_cast<int>(navne_.size()); }
    // Every item's caption, item 0 included.
    std::vector<std::string> Tekster() const;
    // The caption of an entry's item; empty for item 0, no item and an item past the end.
    std::string Navn(int emne) const;
    // The item of the entry named navn, compared without regard to case; kIngen when there is none.
    int Find(const std::string& navn) const;
    // The first entry's item; kIngen in an empty phonebook.
    int Foerste() const { return navne_.empty() ? kIngen : kOpret + 1; }

private:
    std::vector<std::string> navne_;
};

} // namespace km
