#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// Every text a person reads comes from one catalogue. A text is written where it is used, in Danish, as
// Tr("Kontekst", "Dansk tekst med %1"): the Danish text with its context is the key, and lupdate finds it
// as it finds Qt's translate (-tr-function-alias translate+=Tr), so the windows' tr() texts and these
// share one .ts file per language. What comes back is in the run's language; Danish is the source.
// Parts that vary go in as %1..%9 (Udfyld), never by concatenation, so a translation may reorder them.
namespace km {

enum class Sprog { Dansk, Engelsk };

// The run's language: Danish until chosen. Chosen at start, before the threads that read texts begin.
void VaelgSprog(Sprog sprog);
Sprog ValgtSprog();

// The language a locale's message variables name: the first entry of LANGUAGE, else LC_ALL, LC_MESSAGES,
// LANG, the first of them set and not empty. "da" and "da_…" are Danish, anything else (also C and
// POSIX, or nothing set) English. The getter is given so that tests need not change the environment.
Sprog SprogFraMiljoe(const char* (*miljoe)(const char* navn));

// The text in the run's language. In Danish the source itself; a text the catalogue lacks stays Danish.
std::string Tr(const char* kontekst, const char* dansk);

// The template with %1..%9 replaced by the values in order of their number, as QString::arg numbers
// them: Udfyld("%2 af %1", {"a", "b"}) is "b af a". A % not followed by a digit of a given value stays.
std::string Udfyld(std::string_view skabelon, std::initializer_list<std::string_view> vaerdier);

// One entry of a translation, made from the .ts files at build time.
struct KatalogPost {
    std::string_view kontekst;
    std::string_view dansk;
    std::string_view oversat;
};

// The English entries sorted by context, then Danish text (bytewise).
std::span<const KatalogPost> EngelskKatalog();

} // namespace km
