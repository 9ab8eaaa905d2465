/*
 * Checks how templates are filled, how the language is chosen from environment variables, and what
 * Tr returns for a text with no translation.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/Tekst.h"

using namespace km;

TEST(Udfyld, PlacesEachValueByItsNumberWhateverTheOrder) {
    struct Case {
        const char* skabelon;
        // The array behind each list lives as long as cases; a Case copied out would not keep it
        // alive.
        std::initializer_list<std::string_view> vaerdier;
        const char* ud;
    } cases[] = {
        {"Opkaldet til %1 blev aldrig forbundet.", {"Demo"}, "Opkaldet til Demo blev aldrig forbundet."},
        {"%2 af %1", {"a", "b"}, "b af a"},
        {"%1%1", {"x"}, "xx"},
        {"100 % sikkert, %1", {"ja"}, "100 % sikkert, ja"},
        {"%3 har ingen værdi", {"a", "b"}, "%3 har ingen værdi"},
        {"slutter med %", {"a"}, "slutter med %"},
        {"%1", {"%2"}, "%2"}, // a value is not read as a template
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Udfyld(c.skabelon, c.vaerdier), c.ud) << c.skabelon;
    }
}

// LANGUAGE outranks LC_ALL, then LC_MESSAGES, then LANG. Only the first entry of a LANGUAGE list
// decides here: "en:da" gives English despite LANG=da_DK.UTF-8.
TEST(SprogFraMiljoe, DanishOnlyForADanishMessageLanguage) {
    struct Case {
        std::map<std::string, std::string> miljoe;
        Sprog sprog;
    } cases[] = {
        {{}, Sprog::Engelsk},
        {{{"LANG", "da_DK.UTF-8"}}, Sprog::Dansk},
        {{{"LANG", "C"}}, Sprog::Engelsk},
        {{{"LANG", "dan"}}, Sprog::Engelsk},
        {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "da_DK"}}, Sprog::Dansk},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "da_DK"}}, Sprog::Engelsk},
        {{{"LANGUAGE", "da:en"}, {"LC_ALL", "en_US.UTF-8"}}, Sprog::Dansk},
        {{{"LANGUAGE", "en:da"}, {"LANG", "da_DK.UTF-8"}}, Sprog::Engelsk},
        {{{"LANGUAGE", ""}, {"LANG", "da"}}, Sprog::Dansk},
    };
    for (const auto& c : cases) {
        // Being static, the pointer needs no capture, so laes can still convert to a plain
        // function pointer.
        static const std::map<std::string, std::string>* aktuelt = nullptr;
        aktuelt = &c.miljoe;
        const auto laes = [](const char* navn) -> const char* {
            const auto it = aktuelt->find(navn);
            // Unset gives null, set but empty gives "": the empty LANGUAGE case must still fall
            // through to LANG.
            return it == aktuelt->end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(SprogFraMiljoe(laes), c.sprog) << c.miljoe.size();
    }
}

TEST(Tr, DanishIsTheSourceAndATextTheCatalogueLacksStaysDanish) {
    EXPECT_EQ(Tr("Prøve", "Ingen oversættelse af denne"), "Ingen oversættelse af denne");
    VaelgSprog(Sprog::Engelsk);
    EXPECT_EQ(Tr("Prøve", "Ingen oversættelse af denne"), "Ingen oversættelse af denne");
    // The choice outlasts the call, so Danish is put back for tests run later in this process.
    VaelgSprog(Sprog::Dansk);
}
