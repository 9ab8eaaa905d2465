#include "app/KoerProgram.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/Dialogs.h"
#include "common/Programnavn.h"
#include "common/Shell.h"
#include "common/Tekst.h"
#include "settings/Noegler.h"
#include "settings/SettingsStore.h"

namespace km {

namespace fs = std::filesystem;

std::array<ProgramSlot, 6> LaesProgramSlots(const SettingsStore& store, const std::string& s) {
    namespace k = noegler::forbindelse;
    std::array<ProgramSlot, 6> slots{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        ProgramSlot& slot = slots[i];
        slot.Beskriv = store.Laes(s, k::ProgramBeskriv, n);
        slot.Sti = store.Laes(s, k::ProgramSti, n);
        slot.Start = store.Laes(s, k::ProgramStart, n);
        slot.Parameter = store.Laes(s, k::ProgramParameter, n);
        slot.chk = store.Laes(s, k::ProgramValgt, n);
    }
    return slots;
}

std::vector<std::string> DelParametre(const std::string& parametre) {
    std::vector<std::string> ord;
    std::string cur;
    bool iOrd = false; // a word has begun (also an empty '' word)
    enum class Tilstand { Blank, Enkelt, Dobbelt } t = Tilstand::Blank;
    for (std::size_t i = 0; i < parametre.size(); ++i) {
        const char c = parametre[i];
        switch (t) {
        case Tilstand::Enkelt:
            if (c == '\'') {
                t = Tilstand::Blank;
            } else {
                cur += c;
            }
            break;
        case Tilstand::Dobbelt:
            if (c == '"') {
                t = Tilstand::Blank;
            } else if (c == '\\' && i + 1 < parametre.size() &&
                       (parametre[i + 1] == '\\' || parametre[i + 1] == '"' || parametre[i + 1] == '$' ||
                        parametre[i + 1] == '`' || parametre[i + 1] == '\n')) {
                ++i;
                if (parametre[i] != '\n') {
                    cur += parametre[i];
                }
            } else {
                cur += c;
            }
            break;
        case Tilstand::Blank:
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                if (iOrd) {
                    ord.push_back(std::move(cur));
                    cur.clear();
                    iOrd = false;
                }
            } else if (c == '\'') {
                t = Tilstand::Enkelt;
                iOrd = true;
            } else if (c == '"') {
                t = Tilstand::Dobbelt;
                iOrd = true;
            } else if (c == '\\') {
                iOrd = true;
                if (i + 1 < parametre.size()) {
                    ++i;
                    if (parametre[i] != '\n') { // backslash-newline joins lines
                        cur += parametre[i];
                    }
                }
            } else {
                cur += c;
                iOrd = true;
            }
            break;
        }
    }
    if (iOrd) {
        ord.push_back(std::move(cur));
    }
    return ord;
}

namespace {

bool Findes(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

bool Koerbar(const fs::path& p) {
    std::error_code ec;
    const fs::file_status s = fs::status(p, ec);
    if (ec || !fs::is_regular_file(s)) {
        return false;
    }
    const fs::perms x = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (s.permissions() & x) != fs::perms::none;
}

bool PaaSoegestien(const std::string& navn) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return false;
    }
    const std::string sti(path);
    std::size_t fra = 0;
    while (fra <= sti.size()) {
        const std::size_t til = std::min(sti.find(':', fra), sti.size());
        const std::string mappe = sti.substr(fra, til - fra);
        if (!mappe.empty() && Koerbar(fs::path(mappe) / navn)) {
            return true;
        }
        fra = til + 1;
    }
    return false;
}

} // namespace

Startvalg VaelgStartmaade(const ProgramSlot& slot) {
    if (slot.Sti.empty()) {
        return {};
    }
    const fs::path sti(slot.Sti);
    fs::path fundet;
    if (sti.is_relative() && !slot.Start.empty() && Findes(fs::path(slot.Start) / sti)) {
        fundet = fs::path(slot.Start) / sti;
    } else if (Findes(sti)) {
        fundet = sti;
    }
    if (!fundet.empty()) {
        return {Koerbar(fundet) ? Startmaade::Program : Startmaade::Dokument, fundet.string()};
    }
    if (slot.Sti.find('/') == std::string::npos && PaaSoegestien(slot.Sti)) {
        return {Startmaade::Program, slot.Sti};
    }
    return {};
}

bool KoerProgram(const ProgramSlot& slot, Shell& shell, Dialogs& dialogs) {
    const Startvalg valg = VaelgStartmaade(slot);
    bool ok = false;
    switch (valg.maade) {
    case Startmaade::Program:
        ok = shell.StartProgram(valg.sti, DelParametre(slot.Parameter), slot.Start);
        break;
    case Startmaade::Dokument:
        ok = shell.OpenDocument(valg.sti);
        break;
    case Startmaade::Mangler:
        break;
    }
    if (!ok) {
        dialogs.Message(
            Udfyld(Tr("KoerProgram", "Kaldometer kunne ikke køre programmet %1."), {slot.Start + slot.Sti}),
            kProgramnavn, DlgButtons::Ok, DlgIcon::Information);
    }
    return ok;
}

} // namespace km
