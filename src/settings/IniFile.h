#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/DurableFiles.h"
#include "common/Udfald.h"

namespace km {

// The most an initialization file is read of: a settings backup of hundreds of connections and users is a
// small part of it, and a file beyond it is refused before it fills the memory.
inline constexpr std::uint64_t kIniMaksBytes = 16u * 1024u * 1024u;

// An initialization file: "[Section]" lines open sections, "Name=Text" lines give values. Windows-1252
// with CRLF line ends on disk, UTF-8 in memory. Section and value names are compared without regard to
// case; sections and values keep file order. Blank lines, comment lines (";" or "#"), lines before the
// first section and lines that are neither a section nor hold "=" are skipped. A name met twice keeps its
// first value, as the system's own profile reader does; a section met twice continues the first one.
class IniFile {
public:
    struct Value {
        std::string name;
        std::string text;
    };
    struct Section {
        std::string name;
        std::vector<Value> values;
    };

    IniFile();

    // Reads Windows-1252 text (a leading UTF-8 byte-order mark makes it UTF-8; a line that is no UTF-8
    // then still reads as Windows-1252). Never fails.
    static IniFile Parse(std::string_view bytes);
    // The file's content, read in chunks and never waiting for a writer or a device; the failure names the
    // file: missing, not a regular file (a FIFO, a device, a folder), beyond kIniMaksBytes, unreadable.
    static Resultat<IniFile> Laes(DurableFiles& files, const std::string& path);
    // The file's content; nothing when Laes fails.
    static std::optional<IniFile> Load(DurableFiles& files, const std::string& path);

    // Windows-1252, CRLF; a character it cannot hold becomes "?".
    std::string Serialize() const;
    // Replaces the file atomically (DurableFiles::ReplaceAtomically), so a reader never sees half a file.
    // False when the file cannot be written; the old file then stays as it was.
    bool Save(DurableFiles& files, const std::string& path) const;

    const std::vector<Section>& Sections() const { return sections_; }
    std::vector<std::string> SectionNames() const;
    // Value names of one section in file order; empty for a missing section.
    std::vector<std::string> ValueNames(std::string_view section) const;
    bool HasSection(std::string_view section) const;
    std::optional<std::string> Read(std::string_view section, std::string_view name) const;
    std::string ReadString(std::string_view section, std::string_view name, std::string_view def) const;

    // Adds the section (at the end) when needed; replaces the text of an existing value in place.
    void Write(std::string_view section, std::string_view name, std::string_view text);
    // Adds an empty section when needed, so that a key without values is still written.
    void AddSection(std::string_view section);

private:
    Section& SectionFor(std::string_view name);
    const Section* FindSection(std::string_view name) const;
    // Appends unless the name is there already; returns whether it was added.
    bool AddValue(Section& section, std::size_t sectionIndex, std::string_view name, std::string_view text,
                  bool replace);

    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;
    // Per section: folded value name -> index into its values.
    std::vector<std::unordered_map<std::string, std::size_t>> valueIndex_;
};

} // namespace km
