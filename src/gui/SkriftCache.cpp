/*
 * Searches for the widest font stretch that fits, and turns the remembered results into a small
 * text file and back. The search sees fonts only through the two callbacks it is given. KodetFelt
 * escapes the fields so that tabs and line ends can separate them; NoegleTekst and FladeTekst
 * build on it, and Fra reads the line layout that Tekst writes. Entries stand newest first both in
 * memory and in the file, and the rules for trimming and for duplicates rest on that order.
 */
#include "gui/SkriftCache.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <system_error>

#include "platform/posix/PosixDurableFiles.h"

namespace km::gui {

namespace {

constexpr std::string_view kFormat = "kaldometer skriftbredder 2";
constexpr std::size_t kPoster = 8;          // a few screens and fonts
constexpr std::size_t kStoersteFil = 65536; // far more than kPoster lines

// A field without tabs and line ends, so that the fields of a key cannot run into each other.
std::string KodetFelt(std::string_view navn, std::string_view vaerdi) {
    std::string ud(navn);
    ud += '=';
    for (const char c : vaerdi) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not negative numbers that pass for
        // control characters; they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        // The backslash is doubled so that escaped and literal text stay apart: a real tab becomes
        // \x09, while the four characters \x09 become \\x09.
        if (c == '\\') {
            ud += "\\\\";
        } else if (u < 0x20 || u == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            ud += hex;
        } else {
            ud += c;
        }
    }
    return ud;
}

std::optional<int> Straekning(std::string_view tekst) {
    int s = 0;
    // from_chars skips no blanks and stops at the first character that is no digit, so the end is
    // compared too: "70" gives 70, while "70x", " 70", an empty text and "101" give nothing.
    const auto [slut, fejl] = std::from_chars(tekst.data(), tekst.data() + tekst.size(), s);
    if (fejl != std::errc() || slut != tekst.data() + tekst.size() || s < kSmalleste ||
        s > kBredesteStraekning) {
        return std::nullopt;
    }
    return s;
}

// The next field of a line, up to its tab, and the rest after it; nothing when there is no tab.
std::optional<std::string_view> Felt(std::string_view& linje) {
    const auto tab = linje.find('\t');
    if (tab == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view felt = linje.substr(0, tab);
    linje.remove_prefix(tab + 1);
    return felt;
}

// "<stretch>\t<face>\t<key>", the face being two fields.
std::optional<std::pair<std::string, Husket>> Post(std::string_view linje) {
    // A failed Felt leaves the line as it was, so once a tab is missing the later calls fail as
    // well. Checking stil alone therefore covers all three. What remains after them is the key,
    // which has tabs of its own and is not split.
    const auto straekning = Felt(linje);
    const auto familie = Felt(linje);
    const auto stil = Felt(linje);
    if (!stil || linje.empty() || !familie->starts_with("face=") || !stil->starts_with("style=")) {
        return std::nullopt;
    }
    const auto s = Straekning(*straekning);
    if (!s) {
        return std::nullopt;
    }
    // Joined again with the tab between them, as FladeTekst writes the face, so that the two can
    // be compared as plain strings.
    std::string flade(*familie);
    flade += '\t';
    flade += *stil;
    return std::pair{std::string(linje), Husket{*s, std::move(flade)}};
}

} // namespace

int VidesteStraekning(const PasserVed& passer, const FladeVed& flade) {
    std::map<int, std::string> flader; // a face is asked for more than once at the edges of a range
    // The reference stays good while more faces are looked up, because a std::map does not move
    // its elements when others are inserted.
    const auto fladeVed = [&](int s) -> const std::string& {
        auto it = flader.find(s);
        if (it == flader.end()) {
            it = flader.emplace(s, flade(s)).first;
        }
        return it->second;
    };
    // Each round handles the range of one face. Say one face covers 76..100 and never fits, and
    // another covers 51..75 and fits up to 70. 100 fails, halving finds 76 as the first range's
    // lower end, and 76 fails too, so hoejst becomes 75. That fails, 51 fits, and halving tries
    // 63, 69, 72, 70 and 71 and returns 70.
    for (int hoejst = kBredesteStraekning; hoejst >= kSmalleste;) {
        if (passer(hoejst)) {
            return hoejst;
        }
        // The narrowest stretch still drawn with hoejst's face.
        const std::string& denne = fladeVed(hoejst);
        int lavest = kSmalleste;
        if (fladeVed(kSmalleste) != denne) {
            int anden = kSmalleste; // another face; lavest..hoejst has this one
            lavest = hoejst;
            while (lavest - anden > 1) {
                const int midt = anden + (lavest - anden) / 2;
                (fladeVed(midt) == denne ? lavest : anden) = midt;
            }
        }
        // Within one face the text gets narrower as the stretch falls, so if the lowest stretch
        // does not fit, none in the range does. With a range of one stretch, hoejst itself has
        // already failed.
        if (lavest == hoejst || !passer(lavest)) {
            hoejst = lavest - 1; // nothing of this range fits
            continue;
        }
        // passer(lavest) and not passer(hoejst): the edge between them by halving.
        int passerIkke = hoejst;
        while (passerIkke - lavest > 1) {
            const int midt = lavest + (passerIkke - lavest) / 2;
            (passer(midt) ? lavest : passerIkke) = midt;
        }
        return lavest;
    }
    // Reached when hoejst has dropped below 51 without a fit.
    return kSmalleste;
}

bool StraekningHolder(int straekning, const PasserVed& passer) {
    if (straekning < kSmalleste || straekning > kBredesteStraekning) {
        return false;
    }
    // Both ends of the range count as holding on their open side: 51 passes without fitting as
    // long as 52 does not fit, and 100 is not compared with a 101.
    return (straekning == kSmalleste || passer(straekning)) &&
           (straekning == kBredesteStraekning || !passer(straekning + 1));
}

std::string NoegleTekst(const SkriftNoegle& n) {
    std::string ud = KodetFelt("qt", n.qtVersion);
    // A named string, because felter holds only views; a temporary would be gone before the loop
    // reads it.
    const std::string px = std::to_string(n.pixelSize);
    const std::pair<std::string_view, std::string_view> felter[] = {
        {"font", n.beskrivelse}, {"screen", n.skaerm}, {"px", px}};
    for (const auto& [navn, vaerdi] : felter) {
        ud += '\t';
        ud += KodetFelt(navn, vaerdi);
    }
    for (const auto& [tekst, room] : n.pladser) {
        ud += '\t';
        ud += KodetFelt("room", std::to_string(room));
        ud += '\t';
        ud += KodetFelt("text", tekst);
    }
    return ud;
}

std::string FladeTekst(std::string_view familie, std::string_view stil) {
    return KodetFelt("face", familie) + '\t' + KodetFelt("style", stil);
}

SkriftCache SkriftCache::Fra(std::string_view indhold) {
    SkriftCache c;
    const auto linjeslut = indhold.find('\n');
    // Another first line, or none, gives an empty cache, so a change of the line layout needs a
    // new kFormat to keep old files from being read by the new rules.
    if (linjeslut == std::string_view::npos || indhold.substr(0, linjeslut) != kFormat) {
        return c;
    }
    indhold.remove_prefix(linjeslut + 1);
    while (!indhold.empty() && c.poster_.size() < kPoster) {
        const auto slut = indhold.find('\n');
        if (slut == std::string_view::npos) {
            break; // a line without its end was not written whole
        }
        const std::string_view linje = indhold.substr(0, slut);
        indhold.remove_prefix(slut + 1);
        auto post = Post(linje);
        // The first line with a key wins. As the newest stands first, a later duplicate is the
        // older one.
        if (post && !c.Find(post->first)) {
            c.poster_.push_back(std::move(*post));
        }
    }
    return c;
}

std::string SkriftCache::Tekst() const {
    std::string ud(kFormat);
    ud += '\n';
    for (const auto& [noegle, husket] : poster_) {
        ud += std::to_string(husket.straekning);
        ud += '\t';
        ud += husket.flade;
        ud += '\t';
        ud += noegle;
        ud += '\n';
    }
    return ud;
}

std::optional<Husket> SkriftCache::Find(const std::string& noegle) const {
    const auto p =
        std::find_if(poster_.begin(), poster_.end(), [&](const auto& e) { return e.first == noegle; });
    return p == poster_.end() ? std::nullopt : std::optional<Husket>(p->second);
}

bool SkriftCache::Saet(const std::string& noegle, Husket husket) {
    // Only an identical entry already in front counts as no change. The same entry further down is
    // moved to the front and reported as new, since the order is saved too.
    if (!poster_.empty() && poster_.front().first == noegle && poster_.front().second == husket) {
        return false;
    }
    std::erase_if(poster_, [&](const auto& e) { return e.first == noegle; });
    poster_.insert(poster_.begin(), {noegle, std::move(husket)});
    if (poster_.size() > kPoster) {
        poster_.resize(kPoster);
    }
    return true;
}

std::string LaesCacheFil(const std::string& fil) {
    std::ifstream ind(fil, std::ios::binary);
    // One byte more than the limit, so that a file of exactly 65536 bytes can be told from a
    // longer one.
    std::string tekst(kStoersteFil + 1, '\0');
    ind.read(tekst.data(), static_cast<std::streamsize>(tekst.size()));
    // A short file ends the read in a failed state, yet gcount still tells how much came in; it is
    // 0 when the file could not be opened.
    const auto laest = static_cast<std::size_t>(std::max<std::streamsize>(ind.gcount(), 0));
    if (laest > kStoersteFil) {
        return {}; // not ours
    }
    tekst.resize(laest);
    return tekst;
}

bool SkrivCacheFil(const std::string& fil, const std::string& tekst) {
    platform::PosixDurableFiles files;
    (void)files.CreateFolders(std::filesystem::path(fil).parent_path().string());
    const auto* data = reinterpret_cast<const std::uint8_t*>(tekst.data());
    return !files.ReplaceAtomically(fil, std::span<const std::uint8_t>(data, tekst.size()));
}

} // namespace km::gui
