#pragma once

#include <string>

#include "calllog/Datafiler.h"

namespace km {

class SettingsStore;

// The call data of the running program. The folder ("Opkaldsmappe") and "BULog" are read from the
// settings at every call, so a changed setting takes effect at once.
class Opkaldsdata {
public:
    // standardMappe: the folder used while "Opkaldsmappe" is not set; ends with a separator.
    Opkaldsdata(const SettingsStore& store, DurableFiles& files, std::string standardMappe);

    std::string Mappe() const;
    bool BULog() const;
    std::string DatafilNavn(TDateTime dato) const;

    Udfald GemOpkald(const TOpkald& record, const std::string& path) const;
    Udfald GemOpkaldEnGang(const TOpkald& record, const std::string& path) const;
    void ErstatOpkald(const TOpkald& old, const TOpkald& neu, const std::string& path) const;
    bool IndlaesPeriode(TDateTime start, TDateTime slut, const OpkaldModtager& modtager,
                        const MellemPoster& mellem = {}) const;
    bool IndlaesPeriodensPoster(TDateTime start, TDateTime slut, const PostModtager& modtager,
                                const MellemPoster& mellem = {}) const;
    PeriodeSum SummerPeriode(TDateTime start, TDateTime slut) const;

    DurableFiles& files() const { return files_; }

private:
    const SettingsStore& store_;
    DurableFiles& files_;
    std::string standardMappe_;
};

} // namespace km
