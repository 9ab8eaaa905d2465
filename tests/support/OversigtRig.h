/*
 * Lets a test load a period of calls into the overview model and inspect the result from several
 * sides: the rows through Column, what the view was told through visning, and the stored records
 * through Records. The rig hands the model its data, message boxes, clock and view when it is
 * built. The scripted edit dialog is not part of the rig, so a test that needs one makes its own
 * and fills edits before use.
 */
#pragma once

// The call overview's model on fakes: settings in memory, the data files in a temporary folder, a view
// that records what it is told and a dialog that answers from a script.

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calllog/Datafiler.h"
#include "calllog/Opkaldsdata.h"
#include "calllog/Oversigt.h"
#include "common/Regional.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "support/CallRecordBytes.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"
#include "support/TempDir.h"

namespace km::test {

class RecordingOversigtVisning : public OversigtVisning {
public:
    void VisTitel(const std::string& t) override { titel = t; }
    void VisTal(const OversigtTal& t) override { tal = t; }
    void VisVenter(bool v) override { venter += v ? 1 : -1; }
    void VisStatusfelt0(const std::string& t) override { statusfelt0.push_back(t); }
    void MarkerSortering(int k) override { markeret = k; }
    void VisIndstillinger(const OversigtIndstillinger& i) override { indstillinger = i; }
    // Both arguments are dropped and just the calls are counted, so equal foer and efter mean as
    // many changes were finished as were announced.
    void FoerRaekker(RaekkeAendring, int) override { ++foer; }
    void EfterRaekker(RaekkeAendring, int) override { ++efter; }

    std::string titel;
    OversigtTal tal;
    int venter = 0; // back at 0 once every hourglass is restored
    std::vector<std::string> statusfelt0;
    int markeret = -1;
    // Empty until the view is first told its settings, which keeps "never told" apart from "told
    // the defaults".
    std::optional<OversigtIndstillinger> indstillinger;
    int foer = 0;
    int efter = 0;
};

// Answers with the fields changed by the next edit of the script; Cancel when the script is empty.
class ScriptedRedDialog : public RedOpkaldDialog {
public:
    using Edit = std::function<void(OpkaldFelter&)>;
    std::optional<OpkaldFelter> Vis(const std::string& t, const OpkaldFelter& felter) override {
        titler.push_back(t);
        shown.push_back(felter);
        if (edits.empty()) {
            return std::nullopt;
        }
        // The edit works on a copy, so shown keeps the fields as the dialog received them.
        OpkaldFelter f = felter;
        edits.front()(f);
        edits.pop_front();
        return f;
    }
    std::deque<Edit> edits;
    std::vector<std::string> titler;
    std::vector<OpkaldFelter> shown;
};

// Members are built in the order they stand: store needs registry and clock, data needs store,
// files and dir, and model needs nearly all of them, so it must stay last.
struct OversigtRig {
    TempDir dir;
    FakeClock clock{EncodeDateTime(1999, 3, 3, 14, 30, 0)};
    MemoryRegistry registry;
    SettingsStore store{registry, clock};
    RecordingDialogs dialogs;
    PlainDurableFiles files;
    Regional regional = Regional::Danish();
    Opkaldsdata data{store, files, dir.path.string() + "/"};
    RecordingOversigtVisning visning;
    Oversigt model{OversigtPorte{data, dialogs, clock, visning}, regional};

    // Month 3 of 1999 gives km031999.dat in the temporary folder.
    std::string Fil(int month, int year) const {
        char name[32];
        std::snprintf(name, sizeof name, "km%02d%04d.dat", month, year);
        return dir.File(name);
    }
    std::vector<TOpkald> Records(const std::string& path) const {
        std::vector<std::uint8_t> bytes = ReadFile(path);
        std::vector<TOpkald> out;
        // Whole records only: a file of two and a half records yields two, and the tail is
        // ignored.
        for (std::size_t at = 0; at + kOpkaldBytes <= bytes.size(); at += kOpkaldBytes) {
            out.push_back(LaesOpkald(bytes.data() + at));
        }
        return out;
    }
    bool Load(Periodevalg p, TDateTime fra = 0, TDateTime til = 0, bool aktive = true, std::string forb = {},
              std::string bruger = {}) {
        return model.IndlaesOpkald(Udvaelgelse{p, fra, til, std::move(forb), std::move(bruger), aktive});
    }
    std::vector<std::string> Column(Kolonne k) const {
        std::vector<std::string> out;
        for (int i = 0; i < model.Antal(); ++i) {
            out.push_back(model.Raekke(i).Tekst(k));
        }
        return out;
    }
};

} // namespace km::test
