#include "common/Udsender.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace km {
namespace {

TEST(Udsender, EveryListenerHearsInOrderUntilItsAbonnementEnds) {
    Udsender<int> u;
    std::vector<std::string> hoert;
    Abonnement a = u.Lyt([&](int n) { hoert.push_back("a" + std::to_string(n)); });
    {
        const Abonnement b = u.Lyt([&](int n) { hoert.push_back("b" + std::to_string(n)); });
        u.Send(1);
    }
    u.Send(2);
    Abonnement flyttet = std::move(a); // a moved registration still ends once, with its new owner
    u.Send(3);
    flyttet.Opsig();
    u.Send(4);
    EXPECT_EQ(hoert, (std::vector<std::string>{"a1", "b1", "a2", "a3"}));
    EXPECT_FALSE(u.HarLyttere());
}

// A window closed by a notice ends registrations while the notice is being sent.
TEST(Udsender, RegistrationsEndedOrBegunDuringASendTakeEffectAtOnceOrAtTheNext) {
    Udsender<> u;
    std::vector<std::string> hoert;
    std::optional<Abonnement> foerste, anden, tredje, fjerde, ny;
    foerste = u.Lyt([&] { hoert.push_back("1"); });
    anden = u.Lyt([&] {
        hoert.push_back("2");
        foerste.reset(); // before it: already heard
        anden.reset();   // itself, while it runs
        tredje.reset();  // after it: not heard any more
        if (!ny) {
            ny = u.Lyt([&] { hoert.push_back("ny"); });
        }
    });
    tredje = u.Lyt([&] { hoert.push_back("3"); });
    fjerde = u.Lyt([&] { hoert.push_back("4"); });
    u.Send();
    EXPECT_EQ(hoert, (std::vector<std::string>{"1", "2", "4"}));
    hoert.clear();
    u.Send();
    EXPECT_EQ(hoert, (std::vector<std::string>{"4", "ny"}));
}

TEST(Udsender, AnAbonnementThatOutlivesItsNoticeEndsNothing) {
    Abonnement a;
    {
        Udsender<const std::string&> u;
        a = u.Lyt([](const std::string&) {});
        EXPECT_TRUE(a.Aktivt());
    }
    a.Opsig();
    EXPECT_FALSE(a.Aktivt());
}

TEST(Plads, HoldsTheObjectWhileItsAbonnementLivesAndALaterOneStays) {
    Plads<int> p;
    EXPECT_EQ(p.Hent(), nullptr);
    int foerste = 1, anden = 2;
    Abonnement a = p.Tilknyt(foerste);
    EXPECT_EQ(p.Hent(), &foerste);
    Abonnement b = p.Tilknyt(anden);
    a.Opsig(); // the replaced one going does not take the later with it
    EXPECT_EQ(p.Hent(), &anden);
    b.Opsig();
    EXPECT_EQ(p.Hent(), nullptr);
}

} // namespace
} // namespace km
