#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Clock.h"
#include "common/DateTime.h"
#include "settings/Noegle.h"
#include "settings/Registry.h"

namespace km {

// The settings root below the current user's hive.
inline constexpr const char* kSettingsRoot = "Software\\Tarnvig's Software\\Kaldometer";

// The one settings object of the program, used like an INI file laid over the registry: sections are
// keys below the settings root (a section with backslashes names a deeper key), values are strings.
class SettingsStore {
public:
    SettingsStore(Registry& registry, const Clock& clock);

    std::string ReadString(const std::string& section, const std::string& name, const std::string& def) const;
    // A missing value, or a text that is not an integer, reads as def.
    std::int32_t ReadInteger(const std::string& section, const std::string& name, std::int32_t def) const;
    // The integer read with def as default; any non-zero integer is true.
    bool ReadBool(const std::string& section, const std::string& name, bool def) const;

    bool WriteString(const std::string& section, const std::string& name, const std::string& text);
    bool WriteInteger(const std::string& section, const std::string& name, std::int32_t value);
    bool WriteBool(const std::string& section, const std::string& name, bool value);

    // A value through its key (settings/Noegler.h): the key's default when it is missing or, for a
    // number, not one. endelse completes a name that carries a number or a code.
    std::int32_t Laes(const std::string& section, const HeltalsNoegle& key,
                      std::string_view endelse = {}) const;
    bool Laes(const std::string& section, const FlagNoegle& key, std::string_view endelse = {}) const;
    std::string Laes(const std::string& section, const TekstNoegle& key, std::string_view endelse = {}) const;
    TDateTime Laes(const std::string& section, const DatoNoegle& key, std::string_view endelse = {}) const;
    template <class T> auto Laes(const FastNoegle<T>& key) const { return Laes(key.sektion, key.noegle); }

    bool Gem(const std::string& section, const HeltalsNoegle& key, std::int32_t value,
             std::string_view endelse = {});
    bool Gem(const std::string& section, const FlagNoegle& key, bool value, std::string_view endelse = {});
    bool Gem(const std::string& section, const TekstNoegle& key, const std::string& text,
             std::string_view endelse = {});
    bool Gem(const std::string& section, const DatoNoegle& key, TDateTime date,
             std::string_view endelse = {});
    template <class T, class V> bool Gem(const FastNoegle<T>& key, const V& value) {
        return Gem(key.sektion, key.noegle, value);
    }

    template <class T> bool Findes(const std::string& section, const Noegle<T>& key) const {
        return ValueExists(section, key.navn);
    }
    template <class T> bool Findes(const FastNoegle<T>& key) const { return Findes(key.sektion, key.noegle); }

    bool ValueExists(const std::string& section, const std::string& name) const;
    bool SectionExists(const std::string& section) const;
    bool DeleteKey(const std::string& section, const std::string& name);

    // Keys directly below the settings root.
    std::vector<std::string> ReadSections() const;
    // Keys directly below a section (for "Takster").
    std::vector<std::string> ReadSubSections(const std::string& section) const;
    // Value names of one section, in creation order.
    std::vector<std::string> ReadSection(const std::string& section) const;
    bool EraseSection(const std::string& section);

    // Binary values of the settings root key itself (the user records).
    bool ReadBinaryData(const std::string& name, Bytes& out) const;
    bool WriteBinaryData(const std::string& name, const Bytes& data);
    std::vector<std::string> RootValueNames() const;

    // A binary date of a section; today when missing or unreadable.
    TDateTime ReadDate(const std::string& section, const std::string& name) const;
    bool WriteDate(const std::string& section, const std::string& name, TDateTime date);

    // The full key path of a section below the hive.
    std::string KeyPath(const std::string& section) const;

    Registry& registry() const { return registry_; }
    const Clock& clock() const { return clock_; }

private:
    Registry& registry_;
    const Clock& clock_;
};

// A binary date on any key path below the hive; today's date when the value is missing or unreadable.
TDateTime LaesDato(Registry& registry, const Clock& clock, const std::string& keyPath,
                   const std::string& name);
bool GemDato(Registry& registry, const std::string& keyPath, const std::string& name, TDateTime date);

// 8-byte little-endian IEEE double.
Bytes EncodeBinaryDate(TDateTime date);
bool DecodeBinaryDate(const Bytes& bytes, TDateTime& out);

} // namespace km
