#pragma once

#include <optional>
#include <string>

#include "calllog/Opkald.h"
#include "common/DateTime.h"
#include "common/Regional.h"

// The fields of the call editing dialog and the record they describe.
namespace km {

inline constexpr int kMaksKr = 10000;
inline constexpr int kMaksOere = 99;
inline constexpr std::size_t kNoteFeltLaengde = 23;

struct OpkaldFelter {
    TDateTime Dato = EncodeDate(1999, 1, 1); // date part only counts
    TDateTime Kl = 0;                        // time of day
    std::string Forbindelse;
    TDateTime Varighed = 0; // a time of day used as a duration: under 24 hours
    int Kr = 0;             // 0..kMaksKr
    int Oere = 0;           // 0..kMaksOere
    std::string Bruger;
    std::string Note;
    friend bool operator==(const OpkaldFelter&, const OpkaldFelter&) = default;
};

// The record of the fields: active, Start the date alone, Klokken "hh:nn", Tid in the long time format,
// Pris "kr,øø", Sek and Oere from the duration and the amount. Amounts outside their ranges are held
// at the nearest end, as the up-down controls hold them.
TOpkald DialogTilOpkald(const OpkaldFelter& f, const Regional& r = Regional::Current());

// The dialog: shows fields under a title and returns the fields on OK, nothing on Cancel.
class RedOpkaldDialog {
public:
    virtual ~RedOpkaldDialog() = default;
    virtual std::optional<OpkaldFelter> Vis(const std::string& titel, const OpkaldFelter& felter) = 0;
};

// The titles of the call dialog for a new call and for an edited one.
std::string NytOpkaldTitel();
std::string RedigerOpkaldTitel();

} // namespace km
