/*
 * Connects the functions that work on the monthly data files to the program's settings and its
 * shared file access. The period reads take their folder from the settings, while saving and
 * replacing act on a path the caller has already obtained, normally from DatafilNavn. Apart from
 * the store's answers nothing is kept between calls.
 */
#include "calllog/Opkaldsdata.h"

#include <utility>

#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

// Both references are kept, so the store and the file access must outlive this object.
Opkaldsdata::Opkaldsdata(const SettingsStore& store, DurableFiles& files, std::string standardMappe)
    : store_(store), files_(files), standardMappe_(std::move(standardMappe)) {}

std::string Opkaldsdata::Mappe() const {
    // An empty folder stays empty: adding the separator would turn it into the root of the file
    // system.
    std::string mappe = store_.ReadString("Start", "Opkaldsmappe", standardMappe_);
    // A folder typed by hand may lack its separator; the file name follows it directly.
    if (!mappe.empty() && mappe.back() != '/') {
        mappe += '/';
    }
    return mappe;
}

bool Opkaldsdata::BULog() const {
    return StartBool(store_, "BULog");
}

std::string Opkaldsdata::DatafilNavn(TDateTime dato) const {
    // The km:: prefix is needed: inside the class the plain name would find this member, not the
    // free function.
    return km::DatafilNavn(Mappe(), dato);
}

Udfald Opkaldsdata::GemOpkald(const TOpkald& record, const std::string& path) const {
    return km::GemOpkald(record, path, BULog(), files_);
}

Udfald Opkaldsdata::GemOpkaldEnGang(const TOpkald& record, const std::string& path) const {
    return km::GemOpkaldEnGang(record, path, BULog(), files_);
}

void Opkaldsdata::ErstatOpkald(const TOpkald& old, const TOpkald& neu, const std::string& path) const {
    km::ErstatOpkald(old, neu, path, files_);
}

bool Opkaldsdata::IndlaesPeriode(TDateTime start, TDateTime slut, const OpkaldModtager& modtager,
                                 const MellemPoster& mellem) const {
    return km::IndlaesPeriode(files_, Mappe(), start, slut, modtager, mellem);
}

bool Opkaldsdata::IndlaesPeriodensPoster(TDateTime start, TDateTime slut, const PostModtager& modtager,
                                         const MellemPoster& mellem) const {
    return km::IndlaesPeriodensPoster(files_, Mappe(), start, slut, modtager, mellem);
}

PeriodeSum Opkaldsdata::SummerPeriode(TDateTime start, TDateTime slut) const {
    return km::SummerPeriode(files_, Mappe(), start, slut);
}

} // namespace km
