#pragma once

// Label fonts narrowed to fit their rooms. Finding the stretch tries one font engine per stretch, so the one
// found is remembered in a cache file: a later start with the same fonts, screen and texts takes it from
// there, and checks it once its first frame is drawn.

#include <string>
#include <vector>

#include <QFont>
#include <QString>

#include "gui/SkriftCache.h"

namespace km::gui {

struct Plads {
    QString tekst;
    int room;
};

// The labels of one kind share the widest stretch at which each of their texts fits its room: the pixel
// size stays, and so does the height.
struct SmalSkrift {
    QFont skrift;
    std::vector<Plads> pladser;
    std::string noegle;         // in the cache; empty without one
    bool ukontrolleret = false; // taken from the cache, not checked yet
};

// The widest stretch of f at which every text fits its room (VidesteStraekning), measured with f's engines.
int FindStraekning(const QFont& f, const std::vector<Plads>& pladser);

class SkriftBredder {
public:
    // fil empty: nothing is remembered, every font is fitted as it is asked for.
    explicit SkriftBredder(std::string fil);

    // f at the widest stretch from 100 down to 51 at which every text fits (51 when none does): the one
    // remembered for the same key, as long as f still resolves to the remembered face at it; else tried
    // stretch by stretch and remembered.
    SmalSkrift Smallere(QFont f, std::vector<Plads> pladser);
    // A remembered stretch that does not hold (StraekningHolder) is tried again stretch by stretch and
    // remembered. True when the font changed.
    bool Kontroller(SmalSkrift& s);
    // Writes the cache file when something new was remembered. A file that cannot be written is left: the
    // next start tries the stretches again.
    void Gem();

private:
    // Remembers s's stretch and the face it resolves to there.
    void Husk(const SmalSkrift& s);

    std::string fil_;
    SkriftCache cache_;
    bool aendret_ = false;
};

} // namespace km::gui
