/*
 * Adds up a call's bytes from successive counter readings. Start sets the base, Aflaes adds the
 * growth since the last reading and moves the base.
 */
#include "metering/DataTaeller.h"

#include "common/Maettet.h"

namespace km {

namespace {

// From 900 to 1000 counts 100; from 900 down to 50 counts 50.
std::uint64_t TaeltSiden(std::uint64_t foer, std::uint64_t nu) {
    return nu >= foer ? nu - foer : nu;
}

} // namespace

void DataTaeller::Start(const std::optional<RasLinkBytes>& aflaesning) {
    sidste_ = aflaesning;
    total_ = 0;
    laest_ = aflaesning.has_value();
    fejlet_ = !aflaesning.has_value();
}

void DataTaeller::Aflaes(const std::optional<RasLinkBytes>& a) {
    if (!a) {
        fejlet_ = true;
        // Without a base the next good reading adds nothing and merely becomes the new one.
        sidste_.reset();
        return;
    }
    if (sidste_) {
        total_ = MaettetSum(total_, MaettetSum(TaeltSiden(sidste_->received, a->received),
                                               TaeltSiden(sidste_->sent, a->sent)));
    }
    sidste_ = a;
    laest_ = true;
}

std::optional<std::uint64_t> DataTaeller::Bytes() const {
    if (!laest_) {
        return std::nullopt;
    }
    return total_;
}

} // namespace km
