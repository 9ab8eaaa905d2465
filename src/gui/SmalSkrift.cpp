/*
 * Fits label fonts by measuring their texts with real font engines, and keeps the stretches found.
 * Smallere takes a remembered stretch without measuring and marks it ukontrolleret; Kontroller
 * does the measuring later and corrects both font and cache if needed. Husk puts results in the
 * cache in memory, and they reach the file only through Gem.
 */
#include "gui/SmalSkrift.h"

#include <algorithm>
#include <utility>

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace km::gui {

namespace {

// f is a copy, so trying a stretch leaves the caller's font alone. With no texts the answer is
// true, which makes 100 the stretch found.
bool Passer(QFont f, int straekning, const std::vector<Plads>& pladser) {
    f.setStretch(straekning);
    const QFontMetrics fm(f); // a font engine of its own for each stretch
    return std::all_of(pladser.begin(), pladser.end(),
                       [&](const Plads& p) { return fm.horizontalAdvance(p.tekst) <= p.room; });
}

// The face f resolves to: the font engine the labels are drawn with.
std::string Flade(const QFont& f) {
    const QFontInfo face(f);
    return FladeTekst(face.family().toStdString(), face.styleName().toStdString());
}

} // namespace

int FindStraekning(const QFont& f, const std::vector<Plads>& pladser) {
    return VidesteStraekning([&](int s) { return Passer(f, s, pladser); },
                             [&](int s) {
                                 QFont ved = f;
                                 ved.setStretch(s);
                                 return Flade(ved);
                             });
}

namespace {

// The screen that font metrics without a device measure for.
std::string SkaermTekst() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (s == nullptr) {
        return "none";
    }
    return std::to_string(s->logicalDotsPerInchX()) + " " + std::to_string(s->logicalDotsPerInchY()) + " " +
           std::to_string(s->devicePixelRatio());
}

// f at stretch 100. Without a font engine: the face is compared at the stretch drawn with (Flade).
std::string SkriftensNoegle(const QFont& f, const std::vector<Plads>& pladser) {
    // The values follow the member order of SkriftNoegle. The pixel size and the font text both
    // come from f, which the caller must have set to stretch 100, or the same label would get
    // different keys.
    SkriftNoegle n{qVersion(), f.toString().toStdString(), SkaermTekst(), f.pixelSize(), {}};
    for (const Plads& p : pladser) {
        n.pladser.emplace_back(p.tekst.toStdString(), p.room);
    }
    return NoegleTekst(n);
}

} // namespace

SkriftBredder::SkriftBredder(std::string fil) : fil_(std::move(fil)) {
    if (!fil_.empty()) {
        cache_ = SkriftCache::Fra(LaesCacheFil(fil_));
    }
}

SmalSkrift SkriftBredder::Smallere(QFont f, std::vector<Plads> pladser) {
    f.setStretch(kBredesteStraekning);
    SmalSkrift s{f, std::move(pladser), {}, false};
    if (!fil_.empty()) {
        s.noegle = SkriftensNoegle(f, s.pladser);
        // A remembered stretch is used only while it still gives the same face. Otherwise the
        // search below runs, and Husk replaces the entry under the same key.
        if (const auto husket = cache_.Find(s.noegle)) {
            s.skrift.setStretch(husket->straekning);
            if (Flade(s.skrift) == husket->flade) {
                s.ukontrolleret = true;
                return s;
            }
        }
    }
    s.skrift.setStretch(FindStraekning(f, s.pladser));
    if (!fil_.empty()) {
        Husk(s);
    }
    return s;
}

bool SkriftBredder::Kontroller(SmalSkrift& s) {
    if (!s.ukontrolleret) {
        return false;
    }
    // Cleared before the check, so that each font taken from the cache is checked once at most,
    // whatever the outcome.
    s.ukontrolleret = false;
    const auto passer = [&](int straekning) { return Passer(s.skrift, straekning, s.pladser); };
    if (StraekningHolder(s.skrift.stretch(), passer)) {
        return false;
    }
    s.skrift.setStretch(FindStraekning(s.skrift, s.pladser));
    Husk(s);
    return true;
}

void SkriftBredder::Husk(const SmalSkrift& s) {
    // Saet must stand first: with aendret_ already true, the other order would skip the call and
    // lose the entry.
    aendret_ = cache_.Saet(s.noegle, {s.skrift.stretch(), Flade(s.skrift)}) || aendret_;
}

void SkriftBredder::Gem() {
    if (aendret_ && !fil_.empty()) {
        SkrivCacheFil(fil_, cache_.Tekst());
    }
    // Cleared even if the write failed, so the next attempt waits until something new is
    // remembered.
    aendret_ = false;
}

} // namespace km::gui
