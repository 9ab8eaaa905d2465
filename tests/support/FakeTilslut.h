#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/Koersel.h"
#include "app/TilslutPort.h"
#include "metering/MaaleVisning.h"

namespace km::test {

// The connections window as the status window sees it: a scripted list and a record of requests.
class FakeTilslut : public TilslutPort {
public:
    std::vector<std::string> ListeTekster() const override { return liste; }
    int ValgtIndeks() const override { return valgt; }
    void VaelgEmne(int index) override {
        valgt = index;
        valgte.push_back(index);
    }
    std::array<ProgramPunkt, 6> Programmer() const override { return programmer; }
    void KoerProgram(int n) override { koerte.push_back(n); }
    void KaldOp() override { kaldOp.push_back(valgt); }
    void Afbryd() override { ++afbrudt; }
    void SikkerhedskopierOpkald() override { ++kopier; }
    RasHandle RasConn() const override { return rasConn; }
    void SetRasConn(RasHandle conn) override { rasConn = conn; }
    void Vis() override { ++vist; }
    void Praesentation() override { ++praesentation; }

    std::vector<std::string> liste{"Opret ny forbindelse"};
    int valgt = -1;
    std::array<ProgramPunkt, 6> programmer{};
    RasHandle rasConn = 0;
    std::vector<int> valgte;
    std::vector<int> koerte;
    std::vector<int> kaldOp; // the selected index at each dial request
    int afbrudt = 0;
    int kopier = 0;
    int vist = 0;
    int praesentation = 0;
    IngenTilslutVisning visning;
};

// The fake as the program's connections window while the Abonnement lives.
inline Abonnement Tilknyt(Koersel& koersel, FakeTilslut& tilslut) {
    return koersel.TilknytTilslut(tilslut, tilslut.visning);
}

} // namespace km::test
