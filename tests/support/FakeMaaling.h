/*
 * Stands in for the windows and timers that the meter works with, so that a test can run
 * measurements in simulated time and inspect what was shown. The two recording classes keep what
 * they are told in public fields: mostly the latest value, but a full list for status lines and
 * window actions. The timers share the test's clock and move it themselves, calling Fire for each
 * one that falls due; the test sets Fire to lead back into the code under test.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/Sound.h"
#include "metering/MaaleVisning.h"
#include "support/Fakes.h"
#include "support/RecordingSound.h"

namespace km::test {

// The status window as a record of what the meter showed.
class RecordingStatus : public StatusVisning {
public:
    void SaetEtiket(Etiket e, const std::string& t) override { etiketter[e] = t; }
    void SaetTip(const std::string& t) override { tip = t; }
    void SaetProgramtitel(const std::string& t) override { titel = t; }
    void VisStatus(const std::string& t) override { status.push_back(t); }
    void SaetOpkaldsknapper(bool l) override { ledig = l; }
    void SkjulStatuslinje() override { ++skjulStatuslinje; }
    void VaelgRaekke(bool k) override { kvoteRaekke = k; }
    void VisDataFelter(bool d, const std::string& o) override {
        dataFelter = d;
        dataOverskrift = o;
    }
    void VisSomTrayKlik() override { handlinger.push_back("tray"); }
    void GendanProgram() override { handlinger.push_back("gendan"); }
    void MinimerProgram() override { handlinger.push_back("minimer"); }
    bool TrayAktiv() const override { return trayAktiv; }
    bool StatusvindueSkjult() const override { return skjult; }

    // A label that was never set reads as empty text, the same as one set to empty.
    std::string Tekst(Etiket e) const {
        const auto it = etiketter.find(e);
        return it == etiketter.end() ? std::string() : it->second;
    }

    std::map<Etiket, std::string> etiketter;
    std::string tip;
    std::string titel;
    std::vector<std::string> status;
    std::vector<std::string> handlinger;
    bool ledig = true;
    int skjulStatuslinje = 0;
    bool kvoteRaekke = false;
    bool dataFelter = false;
    std::string dataOverskrift;
    bool trayAktiv = false;
    bool skjult = false;
};

class RecordingTilslut : public TilslutVisning {
public:
    void SaetListeAktiv(bool a) override { listeAktiv = a; }
    void SaetKaldOpTekst(const std::string& t) override { kaldOpTekst = t; }
    void SkjulHvisSynlig() override { ++skjult; }

    bool listeAktiv = true;
    std::string kaldOpTekst;
    int skjult = 0;
};

// Window timers on a FakeClock: Koer(ms) moves the clock and fires every timer that falls due, in
// order of time, through Fire.
class FakeTimere : public MaaleTimere {
public:
    explicit FakeTimere(FakeClock& clock) : clock_(clock) {}

    void Start(TimerId id, int intervalMs) override {
        Timer& t = timers_[Index(id)];
        t.aktiv = true;
        t.interval = intervalMs;
        // Starting a running timer again counts its interval from now and drops the old due time.
        t.due = clock_.TickCount() + intervalMs;
        ++t.starts;
    }
    void Stop(TimerId id) override { timers_[Index(id)].aktiv = false; }
    bool Aktiv(TimerId id) const override { return timers_[Index(id)].aktiv; }
    int Interval(TimerId id) const { return timers_[Index(id)].interval; }
    int Starts(TimerId id) const { return timers_[Index(id)].starts; }

    // Moves the clock by ms, firing the timers that fall due on the way.
    void Koer(std::int64_t ms) {
        // The end is fixed up front. With a 1000 ms timer started at tick 0, Koer(2500) fires at
        // 1000 and 2000, then leaves the clock at 2500 and the timer due at 3000.
        const std::int64_t slut = clock_.TickCount() + ms;
        // Searches afresh after each firing, because Fire may start or stop timers; one started
        // there still fires in this call if it falls due by the end.
        for (;;) {
            int next = -1;
            for (int i = 0; i < 4; ++i) {
                const Timer& t = timers_[static_cast<std::size_t>(i)];
                // The strict comparison lets the lower index go first when two timers are due at
                // the same time.
                if (t.aktiv && t.due <= slut &&
                    (next < 0 || t.due < timers_[static_cast<std::size_t>(next)].due)) {
                    next = i;
                }
            }
            if (next < 0) {
                clock_.Advance(slut - clock_.TickCount());
                return;
            }
            Timer& t = timers_[static_cast<std::size_t>(next)];
            clock_.Advance(t.due - clock_.TickCount());
            // Rescheduled before Fire, so that a Stop or Start made in the callback has the last
            // word. An interval of 0 counts as 1 ms; otherwise the due time would stand still and
            // the loop would not end.
            t.due += t.interval > 0 ? t.interval : 1;
            if (Fire) {
                Fire(static_cast<TimerId>(next));
            }
        }
    }

    std::function<void(TimerId)> Fire;

private:
    struct Timer {
        bool aktiv = false;
        int interval = 0;
        std::int64_t due = 0;
        int starts = 0;
    };
    static std::size_t Index(TimerId id) { return static_cast<std::size_t>(id); }

    FakeClock& clock_;
    std::array<Timer, 4> timers_{};
};

} // namespace km::test
