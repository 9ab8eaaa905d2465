#pragma once

// The standard schemes file "takster.km2": published by a third party, so its import writes only the
// schemes ("Takster\<name>", every value) and the stamp "TakstfilDato" of "Start"; every other section
// or value is left out and counted. A file that cannot be a schemes file is refused as a whole before
// anything is written.

#include <cstddef>
#include <optional>
#include <string>

#include "common/Dialogs.h"
#include "common/DurableFiles.h"
#include "settings/SettingsBackup.h"
#include "settings/SettingsStore.h"

namespace km {

struct TTakstOrdning;
class TakstLager;

// Refusal limits: a real schemes file has tens of schemes of short lines.
inline constexpr std::size_t kTakstfilMaksBytes = 8u * 1024u * 1024u;
inline constexpr std::size_t kTakstfilMaksLinje = 4096;
inline constexpr std::size_t kTakstfilMaksOrdninger = 1000;

struct TakstfilResultat {
    bool ok = true;
    std::string fejl;          // why the file was refused, or why the import stopped
    int sprunget = 0;          // sections and "Start" values left out
    std::size_t ordninger = 0; // schemes written
};

// A scheme name that may become a key below "Takster": not empty, no backslash, no "..".
bool GyldigtOrdningsnavn(const std::string& navn);

// "Der skete en fejl under indlæsningen af taksterne. ..." with the file's full path.
std::string IndlaesningsfejlTekst(const std::string& takstFil);

// The file's "TakstfilDato" of "Start"; empty when the file or the value is missing.
std::string TakstfilStempel(const std::string& takstFil);

// Reads and checks the file, then writes its schemes and stamp in one batch; erstat deletes "Takster"
// first (in the same batch, and only once the file has been found usable). A refused file writes nothing.
TakstfilResultat ImporterTakstfil(SettingsStore& store, const std::string& takstFil, bool erstat);

// The wizard's "Indlæs standardordninger": the messages, the question and the import that replaces every
// standard scheme. Nothing when the file is missing or the user cancels; the outcome otherwise.
std::optional<TakstfilResultat> IndlaesStandardOrdninger(SettingsStore& store, const std::string& takstFil,
                                                         Dialogs& dialogs);

// At start-up: offers the file when its stamp sorts after the one last loaded and the one the user was
// last asked about. A missing file does nothing. Returns true when the file was loaded.
bool KontrollerTakstfil(SettingsStore& store, const std::string& takstFil, Dialogs& dialogs);

// The wizard's hidden "Skriv takster til takstfil": today's date as "Dato" and ordning into
// "Takster\" + navn, then every standard scheme and a fresh stamp into fil (the user's copy), written
// completely beside it and renamed into place; the file before becomes the ".bak" file. The user's other
// settings are never written into a file that is meant to be handed on.
Udfald SkrivTakstfil(SettingsStore& store, TakstLager& lager, DurableFiles& files,
                     const TTakstOrdning& ordning, const std::string& navn, const std::string& fil);

} // namespace km
