/*
 * Reads and writes settings as text in registry keys below one root, and converts them to
 * integers, flags and dates. A section name becomes a key path in KeyPath before the registry is
 * called; the root's own binary values and the list of sections use the root directly. Laes and
 * Gem build the value name from a key and hand over to the plain Read and Write functions. Nothing
 * is cached, so a read asks the registry each time. Dates are stored as eight bytes, not as text.
 */
#include "settings/SettingsStore.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "common/Faelles.h"

namespace km {

// Both are kept as references, so the registry and the clock must outlive this object.
SettingsStore::SettingsStore(Registry& registry, const Clock& clock) : registry_(registry), clock_(clock) {}

std::string SettingsStore::KeyPath(const std::string& section) const {
    return JoinKeyPath(kSettingsRoot, section);
}

std::string SettingsStore::ReadString(const std::string& section, const std::string& name,
                                      const std::string& def) const {
    // def is used only when the registry returns no text; an empty text it returns comes back
    // empty.
    return registry_.ReadString(KeyPath(section), name).value_or(def);
}

std::int32_t SettingsStore::ReadInteger(const std::string& section, const std::string& name,
                                        std::int32_t def) const {
    const auto text = registry_.ReadString(KeyPath(section), name);
    std::int32_t value = 0;
    if (!text || !HeltalAfTekst(*text, value)) {
        return def;
    }
    return value;
}

bool SettingsStore::ReadBool(const std::string& section, const std::string& name, bool def) const {
    // The flag goes through the integer reader, so "2" is true, "0" is false, and a text such as
    // "true" gives def.
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

bool SettingsStore::WriteString(const std::string& section, const std::string& name,
                                const std::string& text) {
    return registry_.WriteString(KeyPath(section), name, text);
}

bool SettingsStore::WriteInteger(const std::string& section, const std::string& name, std::int32_t value) {
    return WriteString(section, name, std::to_string(value));
}

bool SettingsStore::WriteBool(const std::string& section, const std::string& name, bool value) {
    return WriteString(section, name, value ? "1" : "0");
}

namespace {

// Joins name and ending without a separator: "Pris" with "3" gives "Pris3", and an empty ending
// leaves the name as it is. Laes and Gem share it, so a value is found again only with the ending
// it was saved under.
template <class T> std::string VaerdiNavn(const Noegle<T>& key, std::string_view endelse) {
    std::string navn = key.navn;
    navn += endelse;
    return navn;
}

} // namespace

std::int32_t SettingsStore::Laes(const std::string& section, const HeltalsNoegle& key,
                                 std::string_view endelse) const {
    return ReadInteger(section, VaerdiNavn(key, endelse), key.standard);
}

bool SettingsStore::Laes(const std::string& section, const FlagNoegle& key, std::string_view endelse) const {
    return ReadBool(section, VaerdiNavn(key, endelse), key.standard);
}

std::string SettingsStore::Laes(const std::string& section, const TekstNoegle& key,
                                std::string_view endelse) const {
    return ReadString(section, VaerdiNavn(key, endelse), key.standard);
}

TDateTime SettingsStore::Laes(const std::string& section, const DatoNoegle& key,
                              std::string_view endelse) const {
    return ReadDate(section, VaerdiNavn(key, endelse));
}

bool SettingsStore::Gem(const std::string& section, const HeltalsNoegle& key, std::int32_t value,
                        std::string_view endelse) {
    return WriteInteger(section, VaerdiNavn(key, endelse), value);
}

bool SettingsStore::Gem(const std::string& section, const FlagNoegle& key, bool value,
                        std::string_view endelse) {
    return WriteBool(section, VaerdiNavn(key, endelse), value);
}

bool SettingsStore::Gem(const std::string& section, const TekstNoegle& key, const std::string& text,
                        std::string_view endelse) {
    return WriteString(section, VaerdiNavn(key, endelse), text);
}

bool SettingsStore::Gem(const std::string& section, const DatoNoegle& key, TDateTime date,
                        std::string_view endelse) {
    return WriteDate(section, VaerdiNavn(key, endelse), date);
}

bool SettingsStore::ValueExists(const std::string& section, const std::string& name) const {
    return registry_.ValueExists(KeyPath(section), name);
}

bool SettingsStore::SectionExists(const std::string& section) const {
    return registry_.KeyExists(KeyPath(section));
}

// Removes one value and not its section; EraseSection is the one that removes a key.
bool SettingsStore::DeleteKey(const std::string& section, const std::string& name) {
    return registry_.DeleteValue(KeyPath(section), name);
}

std::vector<std::string> SettingsStore::ReadSections() const {
    return registry_.SubKeys(kSettingsRoot);
}

std::vector<std::string> SettingsStore::ReadSubSections(const std::string& section) const {
    return registry_.SubKeys(KeyPath(section));
}

std::vector<std::string> SettingsStore::ReadSection(const std::string& section) const {
    return registry_.ValueNames(KeyPath(section));
}

bool SettingsStore::EraseSection(const std::string& section) {
    return registry_.DeleteKey(KeyPath(section));
}

bool SettingsStore::ReadBinaryData(const std::string& name, Bytes& out) const {
    auto bytes = registry_.ReadBinary(kSettingsRoot, name);
    if (!bytes) {
        return false;
    }
    // out is assigned only on success, so after false it still holds what the caller put there.
    out = std::move(*bytes);
    return true;
}

bool SettingsStore::WriteBinaryData(const std::string& name, const Bytes& data) {
    return registry_.WriteBinary(kSettingsRoot, name, data);
}

std::vector<std::string> SettingsStore::RootValueNames() const {
    return registry_.ValueNames(kSettingsRoot);
}

TDateTime SettingsStore::ReadDate(const std::string& section, const std::string& name) const {
    return LaesDato(registry_, clock_, KeyPath(section), name);
}

bool SettingsStore::WriteDate(const std::string& section, const std::string& name, TDateTime date) {
    return GemDato(registry_, KeyPath(section), name, date);
}

Bytes EncodeBinaryDate(TDateTime date) {
    const auto bits = std::bit_cast<std::uint64_t>(date);
    Bytes out(8);
    // Shifting by 8 * i puts the lowest byte first whatever the host's byte order; the cast keeps
    // the low eight bits. For 1.0 the bits are 0x3FF0000000000000, so out is six zero bytes, then
    // F0 and 3F.
    for (int i = 0; i < 8; ++i) {
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    return out;
}

bool DecodeBinaryDate(const Bytes& bytes, TDateTime& out) {
    // The loop below indexes bytes 0 to 7, so any other length must be refused first.
    if (bytes.size() != 8) {
        return false;
    }
    std::uint64_t bits = 0;
    // Runs from the last byte down, since each shift moves the bytes already taken upwards: for
    // 1.0, 3F is taken first and ends as the highest byte.
    for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | bytes[static_cast<std::size_t>(i)];
    }
    // A NaN makes both range comparisons false, so only the isfinite test keeps it out. out is not
    // written on refusal.
    const auto value = std::bit_cast<double>(bits);
    // Outside years 1..9999 the value cannot be a date.
    if (!std::isfinite(value) || value < -693593.0 || value > 2958466.0) {
        return false;
    }
    out = value;
    return true;
}

TDateTime LaesDato(Registry& registry, const Clock& clock, const std::string& keyPath,
                   const std::string& name) {
    const auto bytes = registry.ReadBinary(keyPath, name);
    TDateTime date = 0;
    if (bytes && DecodeBinaryDate(*bytes, date)) {
        return date;
    }
    // Reached for a missing value, a wrong length and a number out of range alike, so the caller
    // cannot tell this fallback from a stored date.
    return clock.Today();
}

bool GemDato(Registry& registry, const std::string& keyPath, const std::string& name, TDateTime date) {
    return registry.WriteBinary(keyPath, name, EncodeBinaryDate(date));
}

} // namespace km
