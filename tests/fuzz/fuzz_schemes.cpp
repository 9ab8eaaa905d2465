// A standard schemes file of any bytes: offered at start, loaded, every scheme in it read and priced.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "metering/HolyDays.h"
#include "metering/PrisKontekst.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "support/Fakes.h"
#include "tariffs/TakstOrdning.h"
#include "tariffs/Takstfil.h"

using namespace km;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzz::WriteScratch("takster.km2", data, size);
    const test::FakeClock clock;
    MemoryRegistry registry;
    SettingsStore store(registry, clock);
    test::RecordingDialogs dialogs; // every question answered with its default: yes, load it
    {
        // The start-up offer, into settings of its own.
        MemoryRegistry offered;
        SettingsStore offeredStore(offered, clock);
        KontrollerTakstfil(offeredStore, file, dialogs);
    }
    const TakstfilResultat imported = ImporterTakstfil(store, file, true);
    fuzz::Require(imported.ok || imported.ordninger == 0, "a refused file wrote schemes");

    const THolyDays holyDays;
    TakstLager lager(store, dialogs, Regional::Danish());
    const std::vector<std::string> names = lager.HentStandardOrdninger();
    fuzz::Require(names.size() == imported.ordninger, "the schemes read are not the schemes written");
    for (const std::string& name : names) {
        fuzz::Require(GyldigtOrdningsnavn(name), "a scheme stored under a name that is no valid key");
        PrisKontekst ctx(clock, holyDays, dialogs);
        lager.LaesTakstOrdning("Takster\\" + name, ctx.Ordning());
        ctx.BeregnTakstVariabler();
        // A weekday evening across the discount hour and midnight, and a Sunday morning.
        for (const TDateTime date : {EncodeDate(2000, 3, 13), EncodeDate(2000, 3, 19)}) {
            const TDateTime start = EncodeTime(23, 30, 0, 0);
            ctx.SetStartetNedsat(ctx.StartetINedsatTakst(date, start));
            for (const std::int32_t seconds : {0, 61, 3600}) {
                ctx.BeregnPris(seconds, ctx.Ordning().Taksttype, date, start);
            }
        }
    }
    return 0;
}
