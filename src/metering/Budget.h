#pragma once

// The budget of the accounting period: a warning once per period when its total reaches
// "BudgetAdvarOere", and the call hung up when it reaches "BudgetAfbrydOere" (0 turns either off).

#include <cstdint>
#include <string>

#include "common/DateTime.h"

namespace km {

class SettingsStore;

// What the windows show of the budget. Write-only.
class BudgetVisning {
public:
    virtual ~BudgetVisning() = default;
    // The warning amount is reached: a message from the notification area, and the strip's colours
    // inverted until the call ends.
    virtual void BudgetAdvarsel(const std::string& tekst) = 0;
    // The call has ended: the strip's own colours again.
    virtual void BudgetSlut() = 0;
};

enum class BudgetHandling { Ingen, Advar, Afbryd };
struct BudgetSvar {
    BudgetHandling handling = BudgetHandling::Ingen;
    std::int32_t graenseOere = 0; // the amount reached
};

class BudgetVagt {
public:
    explicit BudgetVagt(SettingsStore& store);

    // Each second of a call with the period's total including the call. Afbryd once per call when the
    // hang-up amount is reached (it wins over the warning); Advar once per accounting period.
    BudgetSvar Tjek(std::int64_t samletOere);
    // The call has ended.
    void OpkaldSlut();

private:
    SettingsStore& store_;
    bool afbrudt_ = false;
};

std::string BudgetAdvarselTekst(std::int32_t graenseOere, std::int64_t samletOere);
std::string BudgetAfbrudtTekst(std::int32_t graenseOere, std::int64_t samletOere);

} // namespace km
