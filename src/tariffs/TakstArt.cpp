/*
 * Reads and writes a section's "Taksttype" as a TakstArt, converting through its number, so an
 * unlisted number survives both ways.
 */
#include "tariffs/TakstArt.h"

#include "settings/SettingsStore.h"

namespace km {

TakstArt LaesTakstArt(const SettingsStore& store, const std::string& section, TakstArt standard) {
    return TakstArtAfKode(store.ReadInteger(section, "Taksttype", TakstArtKode(standard)));
}

bool GemTakstArt(SettingsStore& store, const std::string& section, TakstArt art) {
    return store.WriteInteger(section, "Taksttype", TakstArtKode(art));
}

} // namespace km
