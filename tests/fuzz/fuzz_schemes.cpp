// A standard schemes file of any bytes: offered at start, loaded, every scheme in it read and priced.
#include <cstdint>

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
    KontrollerTakstfil(store, file, dialogs);

    const THolyDays holyDays;
    TakstLager lager(store, dialogs, Regional::Danish());
    for (const std::string& name : lager.HentStandardOrdninger()) {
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
