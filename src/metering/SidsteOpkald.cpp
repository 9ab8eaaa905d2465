#include "metering/SidsteOpkald.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "calllog/Datafiler.h"
#include "calllog/Opkaldsdata.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "common/Programnavn.h"
#include "common/Tekst.h"
#include "settings/Noegler.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

// The seconds of a duration text made by VarighedTekst (hours, minutes and seconds between separators).
std::optional<std::int64_t> SekunderAfVarighed(const std::string& tid) {
    std::int64_t dele[3] = {};
    int del = 0;
    bool ciffer = false;
    for (const char c : tid) {
        if (c >= '0' && c <= '9') {
            if (dele[del] > 100000) {
                return std::nullopt;
            }
            dele[del] = dele[del] * 10 + (c - '0');
            ciffer = true;
        } else if (!ciffer || ++del > 2) {
            return std::nullopt;
        } else {
            ciffer = false;
        }
    }
    if (del != 2 || !ciffer || dele[1] > 59 || dele[2] > 59) {
        return std::nullopt;
    }
    return dele[0] * 3600 + dele[1] * 60 + dele[2];
}

// The record to write for a key that may have been written by hand: its numbers (already clamped) stand,
// and a text that does not say them is made from them. A call longer than the 16-bit field keeps its
// text, which holds the whole duration or amount while the number keeps the low 16 bits.
TOpkald Afstemt(TOpkald o, const Regional& r) {
    const std::optional<std::int64_t> sek = SekunderAfVarighed(o.Tid);
    if (!sek || *sek % 65536 != o.Sek) {
        o.Tid = KlipTekst(VarighedTekst(o.Sek, r), kTidKapacitet);
    }
    if (TalAfTekst(o.Pris) < 0 || TalAfTekst(o.Pris) % 65536 != o.Oere) {
        o.Pris = KlipTekst(BeloebTekst(o.Oere), kPrisKapacitet);
    }
    return o;
}

// The call's bytes as the backup holds them: decimal digits; empty (a call without a count) or anything
// else is no count.
std::optional<std::uint64_t> LaesBytesTekst(const std::string& tekst) {
    if (tekst.empty() || tekst.size() > 20 ||
        !std::all_of(tekst.begin(), tekst.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    errno = 0;
    const unsigned long long v = std::strtoull(tekst.c_str(), nullptr, 10);
    if (errno == ERANGE) {
        return kMaksDataBytes;
    }
    return LagretBytes(v);
}

} // namespace

SidsteOpkald::SidsteOpkald(SettingsStore& store, Opkaldsdata& data, Dialogs& dialogs)
    : store_(store), data_(data), dialogs_(dialogs) {}

bool SidsteOpkald::GemSidsteOpkald(const TOpkald& record, bool foersteKopi) {
    // One batch: the hive makes the whole backup durable at once when the batch ends. Within it the
    // order still puts "Registreret" false before anything of the new call, so even a store that
    // writes value by value never shows a half-written call as recorded.
    RegistryBatch batch(store_.registry());
    bool ok = true;
    namespace k = noegler::sidste_opkald;
    if (foersteKopi || Registreret()) {
        ok = store_.Gem(k::Registreret, false) && store_.Gem(k::Dato, record.Start) &&
             store_.Gem(k::Klokken, record.Klokken) && store_.Gem(k::Forbindelse, record.Forbindelse);
    }
    // A hive held by another program fails at the first write; the rest would only fail too.
    const bool skrevet = ok && store_.Gem(k::Tid, record.Tid) && store_.Gem(k::Pris, record.Pris) &&
                         store_.Gem(k::Bruger, record.Bruger) && store_.Gem(k::Sek, record.Sek) &&
                         store_.Gem(k::Oere, record.Oere) &&
                         store_.Gem(k::Data, record.Bytes ? std::to_string(*record.Bytes) : std::string{});
    // Every write may say true and the batch still be lost at its end.
    if (batch.Afslut() && skrevet) {
        FjernReserve(record); // the settings hold a newer copy now
        return true;
    }
    (void)GemReserve(record);
    return false;
}

std::string SidsteOpkald::ReserveSti() const {
    return data_.Mappe() + kReserveFil;
}

bool SidsteOpkald::GemReserve(const TOpkald& record) {
    const OpkaldBytes bytes = KodOpkald(record);
    const bool gemt = !data_.files().ReplaceAtomically(ReserveSti(), bytes);
    if (gemt) {
        reserve_.emplace(record.Start, record.Klokken);
    }
    if (!hiveFejlMeldt_) {
        hiveFejlMeldt_ = true;
        dialogs_.Message(
            Udfyld(gemt ? Tr("SidsteOpkald",
                             "Indstillingerne kan ikke skrives. Sikkerhedskopien af opkaldet gemmes "
                             "i filen %1, til de kan skrives igen.")
                        : Tr("SidsteOpkald",
                             "Indstillingerne kan ikke skrives, og filen %1 heller ikke. Opkaldet har "
                             "ingen sikkerhedskopi, før en af dem kan skrives."),
                   {ReserveSti()}),
            kProgramnavn, DlgButtons::Ok, DlgIcon::Warning);
    }
    return gemt;
}

void SidsteOpkald::FjernReserve(const TOpkald& record) {
    if (reserve_ && reserve_->first == record.Start && reserve_->second == record.Klokken) {
        std::error_code ec;
        std::filesystem::remove(ReserveSti(), ec);
        if (!ec) {
            reserve_.reset();
        }
    }
}

void SidsteOpkald::GenskabReserve(const Regional& r) {
    std::error_code ec;
    const std::unique_ptr<OpenFile> fil = data_.files().OpenForReading(ReserveSti(), ec);
    if (!fil) {
        return;
    }
    OpkaldBytes bytes{};
    std::size_t got = 0;
    if (fil->ReadAt(0, bytes, got) || got < bytes.size()) {
        return;
    }
    const TOpkald record = LaesOpkald(bytes.data());
    const Resultat<bool> tilfoejet = TilbydOpkald(record, false, r);
    if (!tilfoejet.Ok()) {
        Meld(tilfoejet.SomUdfald());
        return; // offered again at the next start
    }
    if (*tilfoejet && Genskabt) {
        Genskabt(record);
    }
    reserve_.emplace(record.Start, record.Klokken);
    FjernReserve(record);
}

void SidsteOpkald::SaetRegistreret(bool registreret) {
    store_.Gem(noegler::sidste_opkald::Registreret, registreret);
}

bool SidsteOpkald::Registreret() const {
    return store_.Laes(noegler::sidste_opkald::Registreret);
}

TOpkald SidsteOpkald::LaesKopi() const {
    TOpkald o;
    o.Status = 1;
    namespace k = noegler::sidste_opkald;
    o.Start = store_.Laes(k::Dato);
    o.Klokken = KlipTekst(store_.Laes(k::Klokken), kKlokkenKapacitet);
    o.Forbindelse = KlipTekst(store_.Laes(k::Forbindelse), kForbindelseKapacitet);
    o.Tid = KlipTekst(store_.Laes(k::Tid), kTidKapacitet);
    o.Pris = KlipTekst(store_.Laes(k::Pris), kPrisKapacitet);
    o.Bruger = KlipTekst(store_.Laes(k::Bruger), kBrugerKapacitet);
    o.Sek = static_cast<std::uint16_t>(static_cast<std::uint32_t>(store_.Laes(k::Sek)));
    o.Oere = static_cast<std::uint16_t>(static_cast<std::uint32_t>(store_.Laes(k::Oere)));
    o.Reserveret1 = 0;
    o.Reserveret2 = 0;
    o.Bytes = LaesBytesTekst(store_.Laes(k::Data));
    return o;
}

bool SidsteOpkald::GemVentende(const TOpkald& record) {
    // Named after the highest number in use, so the names keep the order of the calls.
    long sidste = 0;
    for (const Ventende& v : LaesVentende()) {
        sidste = std::max(sidste, std::strtol(v.navn.c_str(), nullptr, 10));
    }
    const OpkaldBytes bytes = KodOpkald(record);
    return store_.registry().WriteBinary(store_.KeyPath(kVentendeOpkald), std::to_string(sidste + 1),
                                         Bytes(bytes.begin(), bytes.end()));
}

std::vector<SidsteOpkald::Ventende> SidsteOpkald::LaesVentende() const {
    std::vector<Ventende> ud;
    Registry& reg = store_.registry();
    const std::string key = store_.KeyPath(kVentendeOpkald);
    for (const std::string& navn : reg.ValueNames(key)) {
        const std::optional<Bytes> b = reg.ReadBinary(key, navn);
        if (b && b->size() == kOpkaldBytes) {
            ud.push_back({navn, LaesOpkald(b->data())});
        }
    }
    return ud;
}

bool SidsteOpkald::FjernVentende(const std::string& navn) {
    return store_.registry().DeleteValue(store_.KeyPath(kVentendeOpkald), navn);
}

void SidsteOpkald::Meld(const Udfald& fejl) {
    dialogs_.Message(fejl.Besked(), kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
}

Resultat<bool> SidsteOpkald::TilbydOpkald(const TOpkald& record, bool medBak, const Regional& r) {
    const std::string path = data_.DatafilNavn(record.Start);
    try {
        // Anywhere in the month: a kill between the append and "Registreret" may have been followed by
        // other calls in the same file.
        if (HarOpkald(data_.files(), path, record.Start, record.Klokken)) {
            return false;
        }
    } catch (const DatafilFejl& e) {
        return Resultat<bool>::Fejlet(e.what());
    }
    const std::string tekst =
        Udfyld(Tr("SidsteOpkald", "Opkaldet %1 kl. %2 med forbindelsen %3, der varede %4, er ikke blevet "
                                  "registreret i Kaldometers log-fil. Opkaldet tilføjes nu."),
               {DateToStr(record.Start, r), record.Klokken, record.Forbindelse, record.Tid});
    const DlgAnswer svar = dialogs_.Message(tekst, Tr("SidsteOpkald", "Tilføj opkald"), DlgButtons::OkCancel,
                                            DlgIcon::Information, DlgAnswer::Ok);
    if (svar != DlgAnswer::Ok) {
        return false;
    }
    // Shown as the key has it; written with texts that say what its numbers say.
    // Once: another writer may have added it while the question was open, and a failed try of this one
    // may have left it in the file.
    if (!GemOpkaldEnGang(Afstemt(record, r), path, medBak && data_.BULog(), data_.files())) {
        return Resultat<bool>::Fejlet(
            Udfyld(Tr("SidsteOpkald", "Kaldometer kunne ikke skrive opkaldet i filen %1."), {path}));
    }
    return true;
}

void SidsteOpkald::GenskabVedStart(const Regional& r) {
    for (const Ventende& v : LaesVentende()) {
        if (const Resultat<bool> tilbudt = TilbydOpkald(v.record, true, r); !tilbudt.Ok()) {
            Meld(tilbudt.SomUdfald());
            break; // the rest waits with it, in order
        }
        FjernVentende(v.navn);
    }
    GenskabReserve(r);
    if (StartBool(store_, "OpkaldsBU") && !Registreret()) {
        GenskabSidsteOpkald(r);
    }
}

void SidsteOpkald::GenskabSidsteOpkald(const Regional& r) {
    TOpkald record = LaesKopi();
    // Every backup writes the record's 16-bit fields; a value beyond them was written by hand and is
    // clamped into the record's range rather than cut to its low bits.
    record.Sek = static_cast<std::uint16_t>(std::clamp(store_.Laes(noegler::sidste_opkald::Sek), 0, 65535));
    record.Oere = static_cast<std::uint16_t>(std::clamp(store_.Laes(noegler::sidste_opkald::Oere), 0, 65535));
    // Straight onto the end of the file, without refreshing its ".bak" copy.
    const Resultat<bool> tilfoejet = TilbydOpkald(record, false, r);
    if (!tilfoejet.Ok()) {
        Meld(tilfoejet.SomUdfald());
        return;
    }
    if (*tilfoejet && Genskabt) {
        Genskabt(record);
    }
    // A call that began while the question was open has taken the key over: the answer is not its.
    const TOpkald nu = LaesKopi();
    if (nu.Start == record.Start && nu.Klokken == record.Klokken) {
        SaetRegistreret(true);
    }
}

} // namespace km
