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

// The widest stretch from 100 down to 51 at which everything fits; 51 when none does. The width does not
// shrink steadily with the stretch (a family's condensed face takes over at some stretch, other stretches
// are scaled), so every stretch is tried from the top.
int VidesteStraekning(const PasserVed& passer);

// The cheap check of a remembered stretch: everything fits at it (or it is the narrowest) and not at the
// next wider one. It cannot see a wider stretch further up that fits; the key guards against that.
bool StraekningHolder(int straekning, const PasserVed& passer);

// Everything the widest stretch depends on.
struct SkriftNoegle {
    std::string qtVersion;
    std::string beskrivelse;   // the font at stretch 100 as the toolkit writes it
    std::string familie, stil; // the face it resolves to
    std::string skaerm;        // logical dots per inch and device pixel ratio
    int pixelSize = 0;
    std::vector<std::pair<std::string, int>> pladser; // each text and its room in pixels
};

// The key as one line of text; different keys give different texts.
std::string NoegleTekst(const SkriftNoegle& noegle);

// The remembered stretches: the newest first, a few kept. In the file, a first line that names the format,
// then "<stretch>\t<key>" a line; a line that does not parse is left out.
class SkriftCache {
public:
    static SkriftCache Fra(std::string_view indhold);
    std::string Tekst() const;

    std::optional<int> Find(const std::string& noegle) const;
    // Remembers straekning for noegle as the newest; false when that was already so.
    bool Saet(const std::string& noegle, int straekning);

private:
    std::vector<std::pair<std::string, int>> poster_;
};

// The file's text; empty when it is missing or cannot be read. Reads at most a few tens of kB.
std::string LaesCacheFil(const std::string& fil);
// Writes the text through a temporary file in the same folder, renamed over the old one, so that a reader
// sees the old file or the new one, never a part. Makes the folder. False when it cannot.
bool SkrivCacheFil(const std::string& fil, const std::string& tekst);

} // namespace km::gui
