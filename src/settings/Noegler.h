#pragma once

#include "settings/Noegle.h"

// Every stored value of the settings but those of "Start" (StartDefaults.h, whose defaults depend on the
// folders and the screen): its section, name, type and default, each written once here. Read and write
// them through SettingsStore::Laes and Gem. The names and their stored forms are the settings' format:
// never rename one.
namespace km::noegler {

// "Tilslut": the connections window's place and size, and whether it asks for the credentials.
namespace tilslut {
inline constexpr const char* kSektion = "Tilslut";
inline constexpr FastNoegle<std::int32_t> Top{kSektion, {"Top", 20}};
inline constexpr FastNoegle<std::int32_t> Venstre{kSektion, {"Venstre", 20}};
inline constexpr FastNoegle<std::int32_t> Bredde{kSektion, {"Bredde", 360}};
inline constexpr FastNoegle<std::int32_t> Hoejde{kSektion, {"Højde", 320}};
inline constexpr FastNoegle<bool> Adgangsopl{kSektion, {"Adgangsopl", true}};
} // namespace tilslut

// "Oversigt": the call overview's place and size. A size missing is the designed one (for an 8-point font
// at 96 dpi) in the real font's pixels; the list's column widths are stored by the names and with the
// defaults of the overview's column table (calllog/OversigtKolonner.h).
namespace oversigt {
inline constexpr const char* kSektion = "Oversigt";
inline constexpr FastNoegle<std::int32_t> Top{kSektion, {"Top", 2}};
inline constexpr FastNoegle<std::int32_t> Venstre{kSektion, {"Venstre", 2}};
// Wide enough for every column beside the selection panel, the data last.
inline constexpr FastNoegle<std::int32_t> Bredde{kSektion, {"Bredde", 800}};
inline constexpr FastNoegle<std::int32_t> Hoejde{kSektion, {"Hoejde", 476}};
} // namespace oversigt

// "SidsteOpkald": the crash-safe backup of the running call.
namespace sidste_opkald {
inline constexpr const char* kSektion = "SidsteOpkald";
// Missing: no call is waiting to be recorded.
inline constexpr FastNoegle<bool> Registreret{kSektion, {"Registreret", true}};
inline constexpr FastNoegle<IDag> Dato{kSektion, {"Dato", {}}};
inline constexpr FastNoegle<const char*> Klokken{kSektion, {"Klokken", "00:00"}};
inline constexpr FastNoegle<const char*> Forbindelse{kSektion, {"Forbindelse", ""}};
inline constexpr FastNoegle<const char*> Tid{kSektion, {"Tid", "00:00:00"}};
inline constexpr FastNoegle<const char*> Pris{kSektion, {"Pris", "0"}};
inline constexpr FastNoegle<const char*> Bruger{kSektion, {"Bruger", ""}};
inline constexpr FastNoegle<std::int32_t> Sek{kSektion, {"Sek", 0}};
inline constexpr FastNoegle<std::int32_t> Oere{kSektion, {"Oere", 0}};
// The bytes as decimal text; empty: no count.
inline constexpr FastNoegle<const char*> Data{kSektion, {"Data", ""}};
} // namespace sidste_opkald

// A connection's own section (ForbindelsesNoegle of its name).
namespace forbindelse {
// Its scheme: the group (1 standard, 2 the user's own, 3 free) and the scheme's name.
inline constexpr HeltalsNoegle Gruppe{"Gruppe", 1};
inline constexpr TekstNoegle OrdningNavn{"OrdningNavn", "TeleDanmark"};
// Seconds of an hour quota used, by the month code of the quota period's end.
inline constexpr HeltalsNoegle BilligTid{"BilligTid ", 0};
inline constexpr HeltalsNoegle NormalTid{"NormalTid ", 0};
// The dial-up credentials; the password lives in the secret store.
inline constexpr TekstNoegle Brugernavn{"Brugernavn", ""};
inline constexpr FlagNoegle GemKode{"GemKode", false};
// The first version's scrambled password, by the user name's key form.
inline constexpr TekstNoegle GammelKode{"USER_", ""};
// The programs started with the connection, by slot number 1…6.
inline constexpr TekstNoegle ProgramBeskriv{"Beskriv", ""};
inline constexpr TekstNoegle ProgramSti{"Sti", ""};
inline constexpr TekstNoegle ProgramStart{"Start", ""};
inline constexpr TekstNoegle ProgramParameter{"Parameter", ""};
inline constexpr FlagNoegle ProgramValgt{"chk", false};
} // namespace forbindelse

// A tariff scheme's section: "Takster\\<name>" for a standard scheme, the connection's own for the user's.
// The kind ("Taksttype") is read in TakstArt.h; "Dato" only by the schemes file, today when missing.
namespace takst {
inline constexpr TekstNoegle Opkaldstakst{"Opkaldstakst", "12,5"};
inline constexpr TekstNoegle Takst1{"Takst1", "29"};
inline constexpr TekstNoegle Takst2{"Takst2", "14,5"};
inline constexpr TekstNoegle Takst3{"Takst3", "10"};
inline constexpr TekstNoegle Takst4{"Takst4", "7"};
inline constexpr TekstNoegle RabatTakst{"RabatTakst", "8"};
inline constexpr TekstNoegle MinTilRabat{"MinTilRabat", "60"};
inline constexpr KlokkeNoegle Periode1{"Periode1", 8.0 / 24.0};
inline constexpr KlokkeNoegle Periode2{"Periode2", 19.5 / 24.0};
inline constexpr KlokkeNoegle Periode3{"Periode3", 20.0 / 24.0};
inline constexpr KlokkeNoegle Periode4{"Periode4", 0.0};
inline constexpr FlagNoegle Hellig{"Hellig", false};
inline constexpr FlagNoegle OpkaldVForb{"OpkaldVForb", false};
inline constexpr FlagNoegle RoeretLoeftes{"RoeretLoeftes", true};
inline constexpr FlagNoegle OpkaldNormal{"OpkaldNormal", true};
inline constexpr FlagNoegle OpkaldNedsat{"OpkaldNedsat", true};
inline constexpr TekstNoegle OpkaldsTid{"OpkaldsTid", "0"};
inline constexpr TekstNoegle OpkaldsTidNedsat{"OpkaldsTidNedsat", "0"};
inline constexpr FlagNoegle Loerdag{"Loerdag", false};
inline constexpr FlagNoegle Soendag{"Soendag", true};
inline constexpr TekstNoegle NormalTimer{"NormalTimer", "30"};
inline constexpr TekstNoegle BilligTimer{"BilligTimer", "30"};
inline constexpr HeltalsNoegle Maaneder{"Maaneder", 3};
inline constexpr FlagNoegle StartILavTakst{"StartILavTakst", false};
inline constexpr KlokkeNoegle RabatEfter{"RabatEfter", 18.0 / 24.0};
// A data scheme's prices (øre per MB with one decimal) and allowance (whole MB per quota period).
inline constexpr TekstNoegle MBTakst{"MBTakst", "0"};
inline constexpr TekstNoegle MBKvote{"MBKvote", "0"};
inline constexpr TekstNoegle MBOverTakst{"MBOverTakst", "0"};
inline constexpr TekstNoegle Dato{"Dato", ""};
} // namespace takst

// A connection's hour-quota period (the key KvoteperiodeNoegle gives).
namespace kvoteperiode {
inline constexpr DatoNoegle StartDato{"StartDato", {}};
inline constexpr DatoNoegle SlutDato{"SlutDato", {}};
} // namespace kvoteperiode

} // namespace km::noegler
