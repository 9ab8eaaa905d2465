/*
 * Converts users to and from the fixed-size binary values "B0", "B1" and so on in the settings
 * root, and answers questions about a loaded list. FlytGamleBrugere rewrites first-version records
 * in place and has to run before LaesBrugere, since LaesBrugerPost turns the old form away and
 * such a user would be missing from the list. Both stop at the stored "Brugere" count, which
 * GemBrugere writes after the records. The search functions return list positions, which match
 * record numbers only when no record was skipped.
 */
#include "settings/Bruger.h"

#include <algorithm>

#include "common/Tekst.h"
#include "common/Text.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

// Each offset points at a length byte, with the characters from the next byte on. A field may
// therefore fill offset + 1 + its maximum: 1 + 1 + 32 = 34 is where the rights begin, and 34 + 1 +
// 8 = 43 where the hash begins.
constexpr std::size_t kNavnFelt = 1;
constexpr std::size_t kRetFelt = 34;
constexpr std::size_t kHashFelt = 43;
constexpr std::size_t kGammelNavnFelt = 0;
constexpr std::size_t kGammelKodeFelt = 33;
constexpr std::size_t kGammelRetFelt = 50;
// A damaged count must not make the start-up read a billion missing values.
constexpr int kMaksLaesteBrugere = 1000;

// Keeps names and rights from showing as plain text in a hive dump; not a protection.
std::uint8_t Forskydning(std::size_t position) {
    // The cast keeps the low eight bits: position 7 gives 270, stored as 14. Writer and reader
    // must share this formula, or stored names and rights become unreadable.
    return static_cast<std::uint8_t>(position * 37 + 11);
}

// The caller supplies a zeroed record with room for felt + 1 + maks bytes, and maks must fit in
// the one length byte. Longer text is cut at maks.
void SkrivTekst(Bytes& post, std::size_t felt, std::string_view tekst, std::size_t maks, bool forvreng) {
    const std::size_t n = std::min(tekst.size(), maks);
    post[felt] = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<std::uint8_t>(tekst[i]);
        // The subtraction wraps within a byte, so the addition in LaesTekst restores it exactly:
        // 'A' (65) becomes 54 at position 0 and 17 at position 1.
        post[felt + 1 + i] = forvreng ? static_cast<std::uint8_t>(c - Forskydning(i)) : c;
    }
}

std::optional<std::string> LaesTekst(const Bytes& post, std::size_t felt, std::size_t maks, bool forvreng) {
    const std::size_t n = post[felt];
    // The length comes from stored data, so it is checked before any character is read; otherwise
    // a damaged one would run into the next field or past the record. Length 0 is valid and gives
    // an empty text.
    if (n > maks) {
        return std::nullopt;
    }
    std::string tekst(n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t c = post[felt + 1 + i];
        tekst[i] = static_cast<char>(forvreng ? static_cast<std::uint8_t>(c + Forskydning(i)) : c);
    }
    return tekst;
}

std::string PostNavn(std::size_t i) {
    return "B" + std::to_string(i);
}

// i of a value named "B"+i as PostNavn writes it; nothing for any other name.
std::optional<std::size_t> PostNummer(const std::string& navn) {
    // Four digits at most, which covers every number below kMaksLaesteBrugere. A leading zero is
    // refused because "B01" and "B1" would otherwise both give 1; "B0" itself passes.
    if (navn.size() < 2 || navn.size() > 5 || (navn[0] != 'B' && navn[0] != 'b') ||
        (navn[1] == '0' && navn.size() > 2)) {
        return std::nullopt;
    }
    std::size_t i = 0;
    for (std::size_t k = 1; k < navn.size(); ++k) {
        if (navn[k] < '0' || navn[k] > '9') {
            return std::nullopt;
        }
        i = i * 10 + static_cast<std::size_t>(navn[k] - '0');
    }
    return i;
}

} // namespace

Bytes DanBrugerPost(const TBruger& bruger) {
    Bytes post(kBrugerPostStoerrelse, 0);
    post[0] = kBrugerPostFormat;
    // The name is shortened before the conversion, so the limit applies to characters and not
    // UTF-8 bytes: an "ø" takes two bytes in UTF-8 but one in the record.
    SkrivTekst(post, kNavnFelt, Utf8ToCp1252(Utf8Left(bruger.Navn, kMaksBrugerNavn)), kMaksBrugerNavn, true);
    SkrivTekst(post, kRetFelt, bruger.Rettigheder, kMaksRettigheder, true);
    // A hash that does not fit would be unverifiable; store none rather than a cut one.
    SkrivTekst(post, kHashFelt, bruger.KodeHash.size() <= kMaksHashTekst ? bruger.KodeHash : "",
               kMaksHashTekst, false);
    return post;
}

std::optional<TBruger> LaesBrugerPost(const Bytes& post) {
    // The size test comes first so that post[0] is not read from an empty record.
    if (post.size() != kBrugerPostStoerrelse || post[0] != kBrugerPostFormat) {
        return std::nullopt;
    }
    const auto navn = LaesTekst(post, kNavnFelt, kMaksBrugerNavn, true);
    const auto ret = LaesTekst(post, kRetFelt, kMaksRettigheder, true);
    const auto hash = LaesTekst(post, kHashFelt, kMaksHashTekst, false);
    if (!navn || !ret || !hash) {
        return std::nullopt;
    }
    // Rights are upgraded on reading only; the stored record keeps its four characters until the
    // user is written again.
    return TBruger{Cp1252ToUtf8(*navn), *hash, OpgraderRettigheder(*ret)};
}

std::optional<GammelBruger> LaesGammelBrugerPost(const Bytes& post) {
    // The old layout has no format tag, its first byte being the name's length, so the size alone
    // identifies it.
    if (post.size() != kGammelBrugerPostStoerrelse) {
        return std::nullopt;
    }
    const auto navn = LaesTekst(post, kGammelNavnFelt, kMaksBrugerNavn, true);
    const auto kode = LaesTekst(post, kGammelKodeFelt, kMaksKodeord, true);
    const auto ret = LaesTekst(post, kGammelRetFelt, kMaksRettigheder, true);
    if (!navn || !kode || !ret) {
        return std::nullopt;
    }
    return GammelBruger{Cp1252ToUtf8(*navn), Cp1252ToUtf8(*kode), OpgraderRettigheder(*ret)};
}

FlyttedeBrugere FlytGamleBrugere(SettingsStore& store, const PasswordHasher& hasher) {
    FlyttedeBrugere f;
    const int antal = std::min(AntalGemteBrugere(store), kMaksLaesteBrugere);
    // Going through the names that exist, rather than counting up to antal, also finds old records
    // left beyond the count.
    for (const std::string& navn : store.RootValueNames()) {
        const std::optional<std::size_t> i = PostNummer(navn);
        Bytes post;
        // Records already in the new form fail the size test, so the move can be repeated without
        // touching them.
        if (!i || !store.ReadBinaryData(navn, post) || post.size() != kGammelBrugerPostStoerrelse) {
            continue;
        }
        if (*i >= static_cast<std::size_t>(antal)) {
            (void)store.registry().DeleteValue(kSettingsRoot, navn);
            continue;
        }
        const std::optional<GammelBruger> gammel = LaesGammelBrugerPost(post);
        if (!gammel) {
            continue; // damaged: it is not read either way
        }
        const TBruger ny{gammel->Navn, hasher.Hash(gammel->Kodeord), gammel->Rettigheder};
        // In one step: the scrambled password is gone exactly when its hash is stored.
        if (ny.KodeHash.empty() || ny.KodeHash.size() > kMaksHashTekst ||
            !store.WriteBinaryData(navn, DanBrugerPost(ny))) {
            // A missing or oversized hash ends here before anything is written. DanBrugerPost
            // would store an empty hash for it, and the user's password would be lost with the old
            // record.
            ++f.fejlet;
        } else {
            ++f.flyttet;
        }
    }
    return f;
}

std::string FlyttedeBrugereTekst(const FlyttedeBrugere& f) {
    std::string t;
    if (f.flyttet > 0) {
        t = Udfyld(Tr("Bruger",
                      "%1 bruger(e) fra en tidligere version af Kaldometer er flyttet til den nye form, "
                      "hvor adgangskoden ikke kan læses ud af indstillingerne. Navne, adgangskoder og "
                      "rettigheder er de samme som før."),
                   {std::to_string(f.flyttet)});
    }
    if (f.fejlet > 0) {
        // The blank line is added only when both messages are present; with both counts at zero
        // the text stays empty.
        t += (t.empty() ? "" : "\r\n\r\n") +
             Udfyld(Tr("Bruger",
                       "%1 bruger(e) fra en tidligere version kunne ikke flyttes og kan ikke identificere "
                       "sig endnu. Kaldometer prøver igen ved næste start."),
                    {std::to_string(f.fejlet)});
    }
    return t;
}

int AntalGemteBrugere(const SettingsStore& store) {
    return StartInteger(store, "Brugere");
}

TBrugere LaesBrugere(const SettingsStore& store) {
    TBrugere brugere;
    const int n = std::min(AntalGemteBrugere(store), kMaksLaesteBrugere);
    for (int i = 0; i < n; ++i) {
        Bytes post;
        if (!store.ReadBinaryData(PostNavn(static_cast<std::size_t>(i)), post)) {
            continue;
        }
        if (auto bruger = LaesBrugerPost(post)) {
            brugere.push_back(std::move(*bruger));
        }
    }
    return brugere;
}

bool GemBrugere(SettingsStore& store, const TBrugere& brugere) {
    RegistryBatch batch(store.registry());
    bool ok = true;
    for (std::size_t i = 0; i < brugere.size(); ++i) {
        // The write stands left of && so that the remaining records are still attempted after one
        // has failed.
        ok = store.WriteBinaryData(PostNavn(i), DanBrugerPost(brugere[i])) && ok;
    }
    ok = store.WriteInteger("Start", "Brugere", static_cast<std::int32_t>(brugere.size())) && ok;
    // Afslut is called first for the same reason: the batch is ended even when a write failed.
    return batch.Afslut() && ok;
}

std::string OpgraderRettigheder(std::string_view rettigheder) {
    std::string r(rettigheder);
    if (r.size() == 4) {
        // The new right takes position 4 and the old fourth moves to position 5: "1010" becomes
        // "10110". A five-character text is left alone, so a second call changes nothing.
        r.insert(3, 1, '1');
    }
    return r;
}

bool HarRettighed(const TBruger& bruger, int ret) {
    // Rights count from 1. Zero and negative numbers are refused before the cast, which would turn
    // them into huge positions; a right beyond the end of a short text is not held.
    if (ret < 1 || static_cast<std::size_t>(ret) > bruger.Rettigheder.size()) {
        return false;
    }
    return bruger.Rettigheder[static_cast<std::size_t>(ret) - 1] == '1';
}

std::string RettighederAfValg(const std::array<bool, kAntalRettigheder>& valgt) {
    std::string r;
    for (const bool v : valgt) {
        r += v ? '1' : '0';
    }
    return r;
}

std::array<bool, kAntalRettigheder> ValgAfRettigheder(std::string_view rettigheder) {
    std::array<bool, kAntalRettigheder> valgt{};
    // Rights missing from a short text stay unticked, and characters after the fifth are ignored.
    for (std::size_t i = 0; i < valgt.size() && i < rettigheder.size(); ++i) {
        valgt[i] = rettigheder[i] == '1';
    }
    return valgt;
}

int FindBrugerMedKode(const TBrugere& brugere, const std::string& kode, int ret,
                      const PasswordHasher& hasher) {
    for (std::size_t i = 0; i < brugere.size(); ++i) {
        // The rights test comes before Verify because checking a slow hash is the costly part. The
        // hashes are salted, so a password cannot be looked up and each candidate has to be
        // verified in turn.
        if (ret >= 1 && !HarRettighed(brugere[i], ret)) {
            continue;
        }
        if (hasher.Verify(brugere[i].KodeHash, kode)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FindBrugerMedNavn(const TBrugere& brugere, std::string_view navn) {
    for (std::size_t i = 0; i < brugere.size(); ++i) {
        if (SameText(brugere[i].Navn, navn)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool NogenMaaAendreBrugere(const TBrugere& brugere) {
    for (const auto& b : brugere) {
        if (HarRettighed(b, 1)) {
            return true;
        }
    }
    return false;
}

} // namespace km
