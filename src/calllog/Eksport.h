#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "calllog/Oversigt.h"
#include "common/DurableFiles.h"
#include "common/Udfald.h"

// The call overview's rows handed out: separated text files, the first version's log lines, the printed
// page and the clipboard text. All from the rows in list order, never from the data files.
namespace km {

enum class EksportStil { Komma, Semikolon, Tabulator };

// The box when an export or print file cannot be written.
std::string Filfejl();

// Rows of the overview by their index, each decoded when it is read.
class Raekkeudvalg {
public:
    Raekkeudvalg(const Oversigt& o, std::vector<int> index) : o_(o), index_(std::move(index)) {}
    std::size_t size() const { return index_.size(); }
    OversigtRaekke operator[](std::size_t i) const { return o_.Raekke(index_[i]); }
    // At most antal rows from the one at fra: a long export written part by part.
    Raekkeudvalg Del(std::size_t fra, std::size_t antal) const {
        fra = std::min(fra, index_.size());
        const std::size_t til = std::min(index_.size(), fra + antal);
        return Raekkeudvalg(o_, std::vector<int>(index_.begin() + static_cast<std::ptrdiff_t>(fra),
                                                 index_.begin() + static_cast<std::ptrdiff_t>(til)));
    }

private:
    const Oversigt& o_;
    std::vector<int> index_;
};

// The selected rows, or all when none is selected.
Raekkeudvalg ValgteEllerAlle(const Oversigt& o);
Raekkeudvalg AlleRaekker(const Oversigt& o);

// One line per row: the quote, the columns marked for export separated, the quote; CR LF after each. The
// data is megabytes with one decimal ("12,3"), empty for a call without a count.
std::string SepareretTekst(const Raekkeudvalg& raekker, EksportStil stil);
// Five lines per row: date, weekday, Klokken, Forbindelse, Tid; CR LF after each.
std::string LogTekst(const Raekkeudvalg& raekker);
// The columns marked for export separated by TAB, the data as in the export; CR LF after each line.
std::string KopiTekst(const Raekkeudvalg& raekker);

// text cut to width - 2 characters and "..", or padded to width (before it when right-aligned), then
// two spaces.
std::string TilpasFelt(const std::string& text, std::size_t width, bool hoejre);
// The printed page as lines: header, a line of one space, the rows, an empty line and the three summary
// lines from the status bar's sections 2, 3 and 4.
std::vector<std::string> Udskriftslinjer(const Raekkeudvalg& raekker, const OversigtTal& tal);

// Writes text in Windows-1252 to a temporary file beside path, flushed, then renamed over path: a failed
// export leaves the old file as it was and nothing half-written. A failure names the file and the
// system's reason.
Udfald SkrivEksport(DurableFiles& files, const std::string& path, const std::string& utf8);

} // namespace km
