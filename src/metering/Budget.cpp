/*
 * Weighs the accounting period's total in øre against two stored amounts and answers with the
 * action due and the amount that was reached. Tjek tries the hang-up amount before the warning
 * amount. What has been answered is remembered in two places: afbrudt_ holds until OpkaldSlut, the
 * warned period lies in the settings store.
 */
#include "metering/Budget.h"

#include <cmath>

#include "common/Faelles.h"
#include "common/Tekst.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

constexpr const char* kStart = "Start";
// The start of the period last warned about, as whole days; stored so a restart does not warn again.
constexpr const char* kAdvaretPeriode = "BudgetAdvaretPeriode";

// floor goes downwards below zero too, where the cast alone would go towards zero: -0.5 gives -1.
std::int32_t Dag(TDateTime d) {
    return static_cast<std::int32_t>(std::floor(d));
}

} // namespace

BudgetVagt::BudgetVagt(SettingsStore& store) : store_(store) {}

BudgetSvar BudgetVagt::Tjek(std::int64_t samletOere) {
    const std::int32_t afbryd = StartInteger(store_, "BudgetAfbrydOere");
    // Once afbrudt_ is set, later ticks of the call pass on to the warning test, so Advar can
    // still follow Afbryd.
    if (afbryd > 0 && samletOere >= afbryd && !afbrudt_) {
        afbrudt_ = true;
        return {BudgetHandling::Afbryd, afbryd};
    }
    const std::int32_t advar = StartInteger(store_, "BudgetAdvarOere");
    if (advar <= 0 || samletOere < advar) {
        return {};
    }
    // The start day identifies the period, so moving StartDato to another day makes a warning
    // possible again.
    const std::int32_t periode = Dag(StartDate(store_, "StartDato"));
    if (StartInteger(store_, kAdvaretPeriode) == periode) {
        return {};
    }
    store_.WriteInteger(kStart, kAdvaretPeriode, periode);
    return {BudgetHandling::Advar, advar};
}

void BudgetVagt::OpkaldSlut() {
    afbrudt_ = false;
}

std::string BudgetAdvarselTekst(std::int32_t graenseOere, std::int64_t samletOere) {
    return Udfyld(Tr("Budget", "Periodens forbrug er nu kr. %1 og har nået advarselsgrænsen på kr. %2."),
                  {BeloebTekst(samletOere), BeloebTekst(graenseOere)});
}

std::string BudgetAfbrudtTekst(std::int32_t graenseOere, std::int64_t samletOere) {
    return Udfyld(Tr("Budget",
                     "Forbindelsen er afbrudt, fordi periodens forbrug (kr. %1) har nået grænsen på kr. "
                     "%2, som er sat under Indstillinger, Budget."),
                  {BeloebTekst(samletOere), BeloebTekst(graenseOere)});
}

} // namespace km
