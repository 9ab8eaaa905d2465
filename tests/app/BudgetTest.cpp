#include <gtest/gtest.h>

#include "metering/Budget.h"
#include "support/MaaleRig.h"

namespace km::test {
namespace {

class SetBudget : public BudgetVisning {
public:
    void BudgetAdvarsel(const std::string& t) override { advarsler.push_back(t); }
    void BudgetSlut() override { ++slut; }
    std::vector<std::string> advarsler;
    int slut = 0;
};

TTakstOrdning TypeI() {
    TTakstOrdning o;
    o.Taksttype = TakstArt::I;
    return o;
}

// The first tick whose period total reaches the amount gives the warning, once per accounting period.
TEST(Budget, TheWarningComesOnceWhenThePeriodTotalReachesIt) {
    MaaleRig rig;
    SetBudget vis;
    rig.maaler->SaetBudgetVisning(&vis);
    rig.Ordning(TypeI());
    rig.store.WriteInteger("Start", "BudgetAdvarOere", 100);
    rig.Ring();
    rig.Tilstand(RASCS_Connected);
    std::int32_t ved = -1;
    for (int s = 0; s < 600 && vis.advarsler.empty(); ++s) {
        const std::int32_t foer = rig.maaler->Tilstand().SamletOere;
        rig.Koer(1000);
        if (!vis.advarsler.empty()) {
            ved = rig.maaler->Tilstand().SamletOere;
            EXPECT_LT(foer, 100);
        }
    }
    ASSERT_EQ(vis.advarsler.size(), 1u);
    EXPECT_GE(ved, 100);
    EXPECT_EQ(vis.advarsler[0], BudgetAdvarselTekst(100, ved));
    rig.Koer(120000);
    EXPECT_EQ(vis.advarsler.size(), 1u); // not every second
    EXPECT_EQ(vis.slut, 0);
    rig.LaegPaa();
    EXPECT_EQ(vis.slut, 1); // the strip's colours back at the end of the call
    EXPECT_TRUE(rig.net.hangUps.empty());

    // The next call of the same period, after a restart too: no second warning.
    rig.Opret();
    rig.maaler->SaetBudgetVisning(&vis);
    rig.maaler->LaesForbrug(false); // the period so far, as the program's start reads it
    rig.Ring();
    rig.Tilstand(RASCS_Connected);
    rig.Koer(1000);
    EXPECT_GE(rig.maaler->Tilstand().SamletOere, 100);
    EXPECT_EQ(vis.advarsler.size(), 1u);
    rig.LaegPaa();

    // A new period warns again.
    rig.store.WriteDate("Start", "StartDato", EncodeDate(2000, 3, 15));
    rig.maaler->LaesForbrug(false);
    rig.Ring();
    rig.Tilstand(RASCS_Connected);
    rig.Koer(2000);
    EXPECT_EQ(vis.advarsler.size(), 2u);
}

TEST(Budget, TheCallIsHungUpAtTheAmountAndTheUserToldWhy) {
    MaaleRig rig;
    rig.Ordning(TypeI());
    rig.store.WriteInteger("Start", "BudgetAfbrydOere", 150);
    rig.Ring(); // a call the program did not dial
    rig.Tilstand(RASCS_Connected);
    std::int32_t foer = 0;
    for (int s = 0; s < 900 && rig.maaler->Koerer(); ++s) {
        foer = rig.maaler->Tilstand().SamletOere;
        rig.Koer(1000);
    }
    ASSERT_FALSE(rig.maaler->Koerer());
    EXPECT_LT(foer, 150);
    EXPECT_EQ(rig.net.hangUps, std::vector<RasHandle>{kOpkald});
    ASSERT_FALSE(rig.dialogs.shown.empty());
    EXPECT_EQ(rig.dialogs.shown.back().title, "Budget");
    EXPECT_NE(rig.dialogs.shown.back().text.find("1,50"), std::string::npos);
    // The call is recorded as any other.
    ASSERT_EQ(rig.Opkald().size(), 1u);
    EXPECT_GE(rig.Opkald()[0].Oere, 150);
}

TEST(Budget, ZeroTurnsBothOff) {
    MaaleRig rig;
    SetBudget vis;
    rig.maaler->SaetBudgetVisning(&vis);
    rig.Ordning(TypeI());
    rig.Ring();
    rig.Tilstand(RASCS_Connected);
    rig.Koer(3600000);
    EXPECT_TRUE(rig.maaler->Koerer());
    EXPECT_TRUE(vis.advarsler.empty());
    EXPECT_TRUE(rig.net.hangUps.empty());
}

} // namespace
} // namespace km::test
