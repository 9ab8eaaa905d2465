/*
 * Keeps one table of the values in section "Start", each with its type and default text, and reads
 * stored values under those defaults. A StartDefaults builds the table once from its context;
 * reads look the name up through Get, which throws on an unknown one, and then ask the store. The
 * free Start functions share one instance with an empty context, and PlainDefaults refuses entries
 * marked contextual. A new entry whose default uses the context must carry that mark, or those
 * functions would return a default made from empty folders.
 */
#include "settings/StartDefaults.h"

#include <stdexcept>

#include "common/Text.h"
#include "settings/SettingsStore.h"

namespace km {

namespace {

constexpr const char* kBackupFile = "kaldomtr.ini";

// With the data folder "/data/km" the default of "BURegFil" is "/data/km/kaldomtr.ini"; a screen
// 1920 wide and a window 300 wide give "Left" 1620. Integer and Boolean entries need decimal text,
// as Integer() parses it.
std::vector<StartDefaults::Entry> BuildTable(const StartContext& c) {
    using T = StartType;
    // The writable defaults point into the user's data folder: the program folder is read-only here.
    const std::string data = WithFolderSlash(c.datamappe);
    return {
        {"PeriodeLen", T::Integer, "1"},
        {"StartDato", T::Date, ""},
        {"SlutDato", T::Date, ""},
        {"WinStart", T::Boolean, "1"},
        {"Tray", T::Boolean, "0"},
        {"Statusvindue", T::Integer, "0"},
        {"Topvindue", T::Boolean, "0"},
        {"StartProgVForb", T::Boolean, "1"},
        {"ISDN", T::Boolean, "0"},
        {"RoeretLoeftes", T::Integer, "12"},
        {"VisSamletData", T::Boolean, "1"},
        {"Titel", T::Boolean, "0"},
        {"Opkaldsstatus", T::Boolean, "1"},
        {"Skrift", T::Integer, "16777215"},
        {"Baggrund", T::Integer, "0"},
        {"Lydfil", T::Text, "15min.wav"},
        {"LydTid", T::Integer, "15"},
        {"OpkaldsBU", T::Boolean, "1"},
        {"BUSekunder", T::Integer, "30"},
        {"BULog", T::Boolean, "1"},
        {"BUReg", T::Boolean, "1"},
        {"GendanReg", T::Boolean, "0"},
        {"BURegFil", T::Text, data + kBackupFile, true},
        {"Opkaldsmappe", T::Folder, data, true},
        {"Brugere", T::Integer, "0"},
        {"Sikkerhed", T::Integer, "0"},
        {"IDAfslut", T::Boolean, "1"},
        {"SekTilID", T::Integer, "10"},
        {"LogAdvarsel", T::Boolean, "0"},
        {"Enkeltopkald", T::Boolean, "1"},
        {"Statistik", T::Boolean, "1"},
        {"OpkaldsUdv", T::Boolean, "1"},
        {"TakstfilDato", T::Text, ""},
        {"TakstfilSidstSpurgt", T::Text, ""},
        {"Version", T::Text, ""},
        {"Forbindelse", T::Text, ""},
        {"BudgetAdvarOere", T::Integer, "0"},       // 0: no warning
        {"BudgetAfbrydOere", T::Integer, "0"},      // 0: no hang-up
        {"BudgetAdvaretPeriode", T::Integer, "-1"}, // the period whose warning was shown; -1: none
        // The kernel-link network: the interfaces that are connections, and pppd's dial and hang-up.
        {"LinkMoenstre", T::Text, "ppp* wwan*"},
        {"LinkOpkald", T::Text, "pon %s"},
        {"LinkAfbryd", T::Text, "poff %s"},
        {"DataAdvarselPct", T::Integer, "80"},    // share of a data allowance that warns; 0: never
        {"DataAfbryd", T::Boolean, "0"},          // hang up when the data allowance is used
        {"DataRaekke", T::Integer, "0"},          // the strip's row of the call's MB: 0 call, 1 period
        {"DataAdvaretPeriode", T::Integer, "-1"}, // the data period whose warning was shown; -1: none
        {"DataDagAdvaret", T::Integer, "-1"},     // the day whose daily allowance message was shown
        {"Sprog", T::Integer, "0"},               // Sprogvalg: 0 the locale's, 1 Danish, 2 English
        {"Top", T::Integer, "0"},
        {"Left", T::Integer, std::to_string(c.screenWidth - c.windowWidth), true},
    };
}

} // namespace

StartDefaults::StartDefaults() : StartDefaults(StartContext{}) {}

// entries_ is built from context_, not from the moved-from parameter, and relies on context_ being
// declared first in the class.
StartDefaults::StartDefaults(StartContext context)
    : context_(std::move(context)), entries_(BuildTable(context_)) {}

// The pointer refers into entries_, so it is good only while this object lives.
const StartDefaults::Entry* StartDefaults::Find(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (SameText(e.name, name)) {
            return &e;
        }
    }
    return nullptr;
}

const StartDefaults::Entry& StartDefaults::Get(std::string_view name) const {
    const Entry* e = Find(name);
    if (e == nullptr) {
        throw std::out_of_range("not a value of section Start: " + std::string(name));
    }
    return *e;
}

const std::string& StartDefaults::Text(std::string_view name) const {
    return Get(name).def;
}

std::int32_t StartDefaults::Integer(std::string_view name) const {
    const std::string& def = Get(name).def;
    // std::stol throws on an empty text, so entries with an empty default, such as "Version", give
    // 0 here.
    return def.empty() ? 0 : static_cast<std::int32_t>(std::stol(def));
}

bool StartDefaults::Bool(std::string_view name) const {
    return Integer(name) != 0;
}

std::string StartDefaults::ReadString(const SettingsStore& store, std::string_view name) const {
    const Entry& e = Get(name);
    // Uses the table's spelling of the name, not the caller's. A folder gets its slash on reading:
    // a stored "/data/calls" comes back as "/data/calls/" and the store is not changed.
    std::string text = store.ReadString("Start", e.name, e.def);
    return e.type == StartType::Folder ? WithFolderSlash(std::move(text)) : text;
}

std::int32_t StartDefaults::ReadInteger(const SettingsStore& store, std::string_view name) const {
    return store.ReadInteger("Start", Get(name).name, Integer(name));
}

bool StartDefaults::ReadBool(const SettingsStore& store, std::string_view name) const {
    return store.ReadBool("Start", Get(name).name, Bool(name));
}

TDateTime StartDefaults::ReadDate(const SettingsStore& store, std::string_view name) const {
    // The entry's default is not used; the lookup only checks the name, and the store falls back
    // to today.
    return store.ReadDate("Start", Get(name).name);
}

namespace {

// The table without folders or screen, for the values whose default needs neither.
const StartDefaults& PlainDefaults(std::string_view name) {
    // Built at the first call and kept until the program ends, so the reference StartDefault
    // returns stays valid.
    static const StartDefaults plain;
    const StartDefaults::Entry* e = plain.Find(name);
    // An unknown name passes here and throws std::out_of_range from Get in the caller's next step.
    // A contextual one such as "Left" stops here, as the empty context would make its default 0.
    if (e != nullptr && e->contextual) {
        throw std::logic_error("the default of " + std::string(name) + " depends on the folders");
    }
    return plain;
}

} // namespace

const std::string& StartDefault(std::string_view name) {
    return PlainDefaults(name).Text(name);
}

std::int32_t StartInteger(const SettingsStore& store, std::string_view name) {
    return PlainDefaults(name).ReadInteger(store, name);
}

bool StartBool(const SettingsStore& store, std::string_view name) {
    return PlainDefaults(name).ReadBool(store, name);
}

std::string LydfilSti(std::string_view lydfil, std::string_view programmappe) {
    // The empty test must come first, as front() on an empty text is undefined.
    if (lydfil.empty() || lydfil.front() == '/') {
        return std::string(lydfil);
    }
    // No slash is added, so programmappe must end in one: "/opt/km/" and "15min.wav" give
    // "/opt/km/15min.wav".
    return std::string(programmappe) + std::string(lydfil);
}

std::string StartText(const SettingsStore& store, std::string_view name) {
    return PlainDefaults(name).ReadString(store, name);
}

TDateTime StartDate(const SettingsStore& store, std::string_view name) {
    return PlainDefaults(name).ReadDate(store, name);
}

Statusvindue StartStatusvindue(const SettingsStore& store) {
    // 1 and 2 pick their cases; 0 and any other number, such as 7, reach default.
    switch (StartInteger(store, "Statusvindue")) {
    case static_cast<int>(Statusvindue::PopOp):
        return Statusvindue::PopOp;
    case static_cast<int>(Statusvindue::Minimer):
        return Statusvindue::Minimer;
    default:
        return Statusvindue::Bevar;
    }
}

std::string WithFolderSlash(std::string folder) {
    // "/data" and "/data/" both give "/data/", so repeated calls change nothing. An empty text
    // must stay empty, since a lone slash would name the root folder.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

} // namespace km
