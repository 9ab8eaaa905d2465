#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/DialupNetwork.h"
#include "app/TilslutModel.h"

namespace km::test {

// The connections window as a list view behaves: refilling drops the selection, selecting reports a
// change only when the selection moves. The phonebook is the network's.
class FakeTilslutSkaerm : public TilslutSkaerm {
public:
    explicit FakeTilslutSkaerm(DialupNetwork& net) : net_(net) {}

    std::vector<std::string> LaesTelefonbog() override {
        ++telefonbogLaest;
        std::vector<std::string> navne;
        net_.EnumEntries(navne);
        return navne;
    }
    void VisStatus(const std::string& t) override { status.push_back(t); }
    void HoldPaaSkaermen() override { ++holdt; }
    void VisStatuslinje() override { ++statuslinje; }
    void SaetStatusKaldOp(bool a) override { statusKaldOp = a; }

    void SaetEmner(const std::vector<std::string>& navne) override {
        emner.assign(1, kOpretNyForbindelse);
        emner.insert(emner.end(), navne.begin(), navne.end());
        if (valgt >= 1) {
            valgt = -1;
            Aendret();
        }
    }
    int AntalEmner() const override { return static_cast<int>(emner.size()); }
    std::string EmneTekst(int i) const override { return emner.at(static_cast<std::size_t>(i)); }
    int ValgtIndeks() const override { return valgt; }
    void VaelgEmne(int i) override {
        if (i != valgt) {
            valgt = i;
            Aendret();
        }
    }

    void SaetForbindelseValgt(bool v) override { forbindelseValgt = v; }
    void SaetStatuspanel(const std::string& t) override { panel = t; }
    std::string BrugerNavn() const override { return bruger; }
    std::string Adgangskode() const override { return kode; }
    bool GemKode() const override { return gemKode; }
    void SaetAdgangsfelter(const std::string& b, const std::string& k, bool g) override {
        bruger = b;
        kode = k;
        gemKode = g;
    }
    void Luk() override { ++lukket; }

    std::string SidsteStatus() const { return status.empty() ? std::string() : status.back(); }
    bool Viste(const std::string& t) const {
        for (const auto& s : status) {
            if (s == t) {
                return true;
            }
        }
        return false;
    }

    std::function<void()> OnAendret; // the model's ValgAendret
    std::vector<std::string> emner{kOpretNyForbindelse};
    int valgt = -1;
    std::vector<std::string> status;
    int telefonbogLaest = 0;
    int holdt = 0;
    int statuslinje = 0;
    bool statusKaldOp = false;
    bool forbindelseValgt = false;
    std::string panel;
    std::string bruger;
    std::string kode;
    bool gemKode = false;
    int lukket = 0;

private:
    void Aendret() {
        if (OnAendret) {
            OnAendret();
        }
    }
    DialupNetwork& net_;
};

} // namespace km::test
