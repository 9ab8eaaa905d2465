/*
 * Sums the call files month by month, backwards from today, into display rows, averages and a
 * forecast. FyldMaaneder is the way in: it runs Fyld and turns a DatafilFejl into a failed result,
 * so a caller gets either the whole overview or a message. Fyld keeps the first month's sums aside
 * for the forecast and adds up 64-bit totals, which Hold32 brings back to 32 bits.
 */
#include "calllog/Maaneder.h"

#include <algorithm>
#include <limits>

#include "calllog/Datafiler.h"
#include "common/Faelles.h"
#include "common/Tekst.h"
#include "tariffs/DataTakst.h"

namespace km {

namespace {

// Changes the ASCII letters a to z alone; a name starting with another byte is returned as it is.
std::string MedStortForbogstav(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') {
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    }
    return s;
}

// The result is the first of the month whatever day comes in: 15 January 1999 gives 1 December
// 1998.
TDateTime MaanedenFoer(TDateTime maaned) {
    const CivilDate c = DecodeDate(maaned);
    return c.month == 1 ? EncodeDate(c.year - 1, 12, 1) : EncodeDate(c.year, c.month - 1, 1);
}

} // namespace

// 3000 øre by the 10th of a month of 30 days gives 3000 × 30 / 10 = 9000. The product is formed in
// 64 bits before Hold32.
std::int32_t Forventet(std::int32_t oere, TDateTime idag) {
    const int dag = DecodeDate(idag).day;
    return Hold32(static_cast<std::int64_t>(oere) * DageIMaaned(idag) / dag);
}

std::uint64_t ForventetData(std::uint64_t bytes, TDateTime idag) {
    const auto dag = static_cast<std::uint64_t>(DecodeDate(idag).day);
    // Divided before it is multiplied, so no product passes 64 bits.
    const auto dage = static_cast<std::uint64_t>(DageIMaaned(idag));
    // The remainder is scaled separately so the early division loses nothing: 100 bytes on day 7
    // of 31 give 14 × 31 + 2 × 31 / 7 = 434 + 8 = 442, the same as 3100 / 7.
    return bytes / dag * dage + bytes % dag * dage / dag;
}

namespace {

MaanedsOversigt Fyld(DurableFiles& files, std::string_view mappe, TDateTime idag, const Regional& r) {
    MaanedsOversigt m;
    std::int64_t antal = 0;
    std::int64_t sek = 0;
    std::int64_t oere = 0;
    int tomme = 0;
    std::optional<MaanedsSum> denne;
    std::optional<DataSum> denneData;
    DatafilLaeser laeser(files);
    for (TDateTime maaned = DateOf(idag);; maaned = MaanedenFoer(maaned)) {
        DataSum data;
        const MaanedsSum s = SummerMaaned(laeser, DatafilNavn(mappe, maaned), 1, DageIMaaned(maaned), data);
        // The first pass is the current month, which the forecast needs even if its row is removed
        // below.
        if (!denne) {
            denne = s;
            denneData = data;
        }
        // A month counts as empty by its øre alone.
        tomme = s.Oere == 0 ? tomme + 1 : 0;
        // The three empty months before this one already have rows, which are taken off again; the
        // fourth gets none. Shorter gaps between months with a cost keep their rows.
        if (tomme == 4) {
            m.Raekker.resize(m.Raekker.size() - 3);
            break;
        }
        antal += s.Antal;
        sek += s.Sekunder;
        oere += s.Oere;
        MaanedsRaekke raekke;
        raekke.Maaned = maaned;
        raekke.Antal = s.Antal;
        raekke.Sekunder = s.Sekunder;
        raekke.Oere = s.Oere;
        raekke.Tekst[0] = MedStortForbogstav(FormatDateTime("mmmm yyyy", maaned, r));
        raekke.Tekst[1] = std::to_string(s.Antal);
        raekke.Tekst[2] = VarighedTekst(s.Sekunder, r);
        raekke.Tekst[3] = BeloebTekst(s.Oere);
        if (s.Sekunder > 0) {
            // Øre a minute, rounded down: 250 øre over 300 seconds gives 50. The test keeps the
            // division from a zero divisor.
            raekke.Tekst[4] = BeloebTekst(Hold32(static_cast<std::int64_t>(s.Oere) * 60 / s.Sekunder));
        }
        if (data.Antal > 0) {
            raekke.Bytes = data.Bytes;
        }
        raekke.DataTekst = MBTekst(raekke.Bytes);
        m.Raekker.push_back(std::move(raekke));
    }
    const auto n = static_cast<std::int64_t>(m.Raekker.size());
    // No rows remain when the current month and the three before it are empty; the averages then
    // stay unset.
    if (n >= 1) {
        m.Snit[0] = Udfyld(Tr("Maaneder", "%1 opkald"), {std::to_string(antal / n)});
        m.Snit[1] = VarighedTekst(Hold32(sek / n), r);
        m.SnitOere = Hold32(oere / n);
        m.Snit[2] = Udfyld(Tr("Maaneder", "Kr. %1"), {BeloebTekst(m.SnitOere)});
        if (sek > 0) {
            m.Snit[3] = Udfyld(Tr("Maaneder", "Kr. %1/minut"), {BeloebTekst(Hold32(oere * 60 / sek))});
        }
    }
    // denne is set here, as the loop runs at least once. On the first of the month a forecast
    // needs a call to build on.
    if (DecodeDate(idag).day > 1 || denne->Antal > 0) {
        const std::string beloeb = BeloebTekst(Forventet(denne->Oere, idag));
        if (denneData->Antal > 0) {
            m.ForventetBytes = ForventetData(denneData->Bytes, idag);
            m.Forventet =
                Udfyld(Tr("Maaneder", "Forventet: Kr. %1, %2"), {beloeb, MBTekst(m.ForventetBytes)});
        } else {
            m.Forventet = Udfyld(Tr("Maaneder", "Forventet: Kr. %1"), {beloeb});
        }
    }
    if (const Udfald& laest = laeser.Fuldstaendig(); !laest) {
        m.Advarsel = laest.Besked();
    }
    return m;
}

} // namespace

std::string MaanedsTitel() {
    return Tr("Maaneder", "Månedsoversigt (alle opkald)");
}

std::string SnitMaaned() {
    return Tr("Maaneder", "Snit/måned:");
}

std::array<std::string, 5> MaanedsKolonner() {
    return {Tr("Maaneder", "Måned/år"), Tr("Maaneder", "Antal"), Tr("Maaneder", "Tid"),
            Tr("Maaneder", "Forbrug (kr.)"), Tr("Maaneder", "Pris/minut")};
}

std::string MaanedsDataKolonne() {
    return Tr("Maaneder", "Data");
}

Resultat<MaanedsOversigt> FyldMaaneder(DurableFiles& files, std::string_view mappe, TDateTime idag,
                                       const Regional& r) {
    try {
        return Fyld(files, mappe, idag, r);
    } catch (const DatafilFejl& e) {
        return Resultat<MaanedsOversigt>::Fejlet(e.what());
    }
}

} // namespace km
