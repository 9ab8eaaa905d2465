#include "tariffs/Takstfil.h"

#include "settings/IniFile.h"
#include "settings/SettingsBackup.h"

namespace km {

namespace {

constexpr const char* kStart = "Start";

// Character codes decide; a prefix sorts first. An empty stamp never sorts after anything.
bool SortererEfter(const std::string& a, const std::string& b) {
    return !a.empty() && a > b;
}

} // namespace

bool KontrollerTakstfil(SettingsStore& store, const std::string& takstFil, Dialogs& dialogs) {
    const auto fil = IniFile::Load(takstFil);
    const std::string f = fil ? fil->ReadString(kStart, "TakstfilDato", "") : std::string();
    if (!SortererEfter(f, store.ReadString(kStart, "TakstfilDato", ""))) {
        return false;
    }
    if (!SortererEfter(f, store.ReadString(kStart, "TakstfilSidstSpurgt", ""))) {
        return false;
    }
    bool indlaest = false;
    if (dialogs.Message(
            "Kaldometer har fundet en nyere takstfil end den sidst indlæste. Ønsker du at indlæse den nu?",
            "Ny takstfil", DlgButtons::YesNo, DlgIcon::Question, DlgAnswer::Yes) == DlgAnswer::Yes) {
        const BackupResult r = ImporterIndstillinger(store, takstFil);
        if (!r.ok) {
            dialogs.Message(r.message, "Tarnvig's Kaldometer", DlgButtons::Ok, DlgIcon::Error);
        }
        indlaest = r.ok;
    }
    store.WriteString(kStart, "TakstfilSidstSpurgt", f);
    return indlaest;
}

} // namespace km
