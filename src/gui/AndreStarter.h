#pragma once

// Another start's requests, from the running meter's socket: "restore" brings the strip back, "dial" dials
// the selected connection as at start-up. A dial request (also this start's own --dial) that comes before
// the connections window exists waits for it.

#include <string>
#include <string_view>

#include "common/Udsender.h"

namespace km::gui {

// The words another start sends, a line each; found by the word, as one read may hold several lines.
inline constexpr std::string_view kGendanOrd = "restore";
inline constexpr std::string_view kDialOrd = "dial";

class TfrmKM;
class TfrmTilslut;

class AndreStarter {
public:
    AndreStarter(Udsender<const std::string&>& modtaget, TfrmKM& frmKM, bool dial);

    // From now on, while the Abonnement lasts (held after the window, so that it ends first), a dial request
    // dials; one waiting runs once the message loop does.
    Abonnement TilslutFindes(TfrmTilslut& tilslut);

private:
    Udsender<const std::string&>& modtaget_;
    bool dialVenter_;
    Abonnement gendan_, dial_;
};

} // namespace km::gui
