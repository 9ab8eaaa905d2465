#pragma once

#include <string>
#include <vector>

#include "app/TilslutModel.h"

namespace km::test {

// The connections window as the model renders it, and the user's actions as the window forwards them:
// a click reports a change only when the selection moves, as a list view does.
class FakeTilslutSkaerm : public TilslutSkaerm {
public:
    void VisStatus(const std::string& t) override { status.push_back(t); }
    void HoldPaaSkaermen() override { ++holdt; }
    void VisStatuslinje() override { ++statuslinje; }
    void SaetStatusKaldOp(bool a) override { statusKaldOp = a; }

    void SaetEmner(const std::vector<std::string>& navne) override {
        emner.assign(1, OpretNyForbindelse());
        emner.insert(emner.end(), navne.begin(), navne.end());
        valgt = -1;
    }
    void VaelgEmne(int i) override { valgt = i; }

    void SaetForbindelseValgt(bool v) override { forbindelseValgt = v; }
    void SaetStatuspanel(const std::string& t) override { panel = t; }
    void SaetAdgangsfelter(const std::string& b, const std::string& k, bool g) override {
        bruger = b;
        kode = k;
        gemKode = g;
    }
    void Luk() override { ++lukket; }

    // --- the user
    void Klik(int i) {
        if (i != valgt) {
            valgt = i;
            if (model != nullptr) {
                model->ValgAendret(i);
            }
        }
    }
    // Typing into the credential fields and ticking the box.
    void Skriv(const std::string& b, const std::string& k, bool g) {
        bruger = b;
        kode = k;
        gemKode = g;
        if (model != nullptr) {
            model->BrugerNavnAendret(b);
            model->AdgangskodeAendret(k);
            model->GemKodeAendret(g);
        }
    }

    int AntalEmner() const { return static_cast<int>(emner.size()); }
    std::string SidsteStatus() const { return status.empty() ? std::string() : status.back(); }
    bool Viste(const std::string& t) const {
        for (const auto& s : status) {
            if (s == t) {
                return true;
            }
        }
        return false;
    }

    TilslutModel* model = nullptr; // where the user's actions go
    std::vector<std::string> emner{OpretNyForbindelse()};
    int valgt = -1;
    std::vector<std::string> status;
    int holdt = 0;
    int statuslinje = 0;
    bool statusKaldOp = false;
    bool forbindelseValgt = false;
    std::string panel;
    std::string bruger;
    std::string kode;
    bool gemKode = false;
    int lukket = 0;
};

} // namespace km::test
