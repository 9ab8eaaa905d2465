#pragma once

// The widest stretch at which the texts of one kind of label fit their rooms, and the small file that
// remembers it between runs: finding it costs one font engine (a font match) per stretch tried. Plain C++:
// what the result depends on comes in as text and numbers, so the rules are tested without fonts.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace km::gui {

inline constexpr int kBredesteStraekning = 100;
inline constexpr int kSmalleste = 51;

// Whether every text fits its room at a stretch.
using PasserVed = std::function<bool(int straekning)>;
// The face (family and style) a font resolves to at a stretch.
using FladeVed = std::function<std::string(int straekning)>;

// The widest stretch from 100 down to 51 at which everything fits; 51 when none does. The width does not
// shrink steadily with the stretch: a family's condensed face takes over at some stretch, and within the
// stretches one face is drawn at it is scaled, narrower as the stretch falls. So the stretches are split
// where the face changes (each face drawn over one range of stretches) and each range, from the widest,
// is searched by halving: a few font engines instead of one for every stretch.
int VidesteStraekning(const PasserVed& passer, const FladeVed& flade);

// The cheap check of a remembered stretch: everything fits at it (or it is the narrowest) and not at the
// next wider one. It cannot see a wider stretch further up that fits; the key guards against that.
bool StraekningHolder(int straekning, const PasserVed& passer);

// What the widest stretch depends on that is known without a font engine. The face the font resolves to
// is remembered with the stretch (FladeTekst) and compared at that stretch.
struct SkriftNoegle {
    std::string qtVersion;
    std::string beskrivelse; // the font at stretch 100 as the toolkit writes it
    std::string skaerm;      // logical dots per inch and device pixel ratio
    int pixelSize = 0;
    std::vector<std::pair<std::string, int>> pladser; // each text and its room in pixels
};

// The key as one line of text; different keys give different texts.
std::string NoegleTekst(const SkriftNoegle& noegle);
// A face (family and style) as two fields of such a line; different faces give different texts.
std::string FladeTekst(std::string_view familie, std::string_view stil);

// A remembered stretch and the face (FladeTekst) the font resolved to at it.
struct Husket {
    int straekning = 0;
    std::string flade;
    bool operator==(const Husket&) const = default;
};

// The remembered stretches: the newest first, a few kept. In the file, a first line that names the format,
// then "<stretch>\t<face>\t<key>" a line; a line that does not parse is left out.
class SkriftCache {
public:
    static SkriftCache Fra(std::string_view indhold);
    std::string Tekst() const;

    std::optional<Husket> Find(const std::string& noegle) const;
    // Remembers husket for noegle as the newest; false when that was already so.
    bool Saet(const std::string& noegle, Husket husket);

private:
    std::vector<std::pair<std::string, Husket>> poster_;
};

// The file's text; empty when it is missing or cannot be read. Reads at most a few tens of kB.
std::string LaesCacheFil(const std::string& fil);
// Writes the text through a temporary file in the same folder, renamed over the old one, so that a reader
// sees the old file or the new one, never a part. Makes the folder. False when it cannot.
bool SkrivCacheFil(const std::string& fil, const std::string& tekst);

} // namespace km::gui
