/*
 * Reads INI text into sections and values, looks them up without regard to case and writes them
 * back in their order. sections_ keeps order and spelling, while sectionIndex_ and valueIndex_ map
 * folded names to positions in it; SectionFor and AddValue are where all three grow, and they must
 * stay in step. Laes limits the file's size and hands the bytes to Parse. Text is UTF-8 in memory
 * and Windows-1252 when written. Comment lines and lines without "=" are not kept, so loading and
 * saving a file drops them.
 */
#include "settings/IniFile.h"

#include <memory>
#include <system_error>
#include <vector>

#include "common/Tekst.h"
#include "common/Text.h"

namespace km {

namespace {

// One line without its terminator, NUL bytes dropped (they cannot stand in a name or a registry string).
std::string CleanLine(std::string_view raw) {
    std::string line;
    line.reserve(raw.size());
    for (const char c : raw) {
        if (c != '\0') {
            line += c;
        }
    }
    return line;
}

// A line break inside a text would split it into two lines of the file.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return out;
}

} // namespace

IniFile::IniFile() = default;

IniFile IniFile::Parse(std::string_view bytes) {
    bool utf8 = false;
    // Only this mark makes a file UTF-8; without it every line is read as Windows-1252. Serialize
    // writes no mark, so its own output is read back correctly.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
        utf8 = true;
    }
    IniFile ini;
    // Stands for "no section yet": values before the first header are dropped.
    std::size_t current = static_cast<std::size_t>(-1);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        const std::string raw = CleanLine(bytes.substr(pos, end - pos));
        pos = end;
        // CR, LF and CR LF each end one line. When neither follows, pos is at the end of the text
        // and the loop stops.
        if (pos < bytes.size() && bytes[pos] == '\r') {
            ++pos;
        }
        if (pos < bytes.size() && bytes[pos] == '\n') {
            ++pos;
        }

        // A line of a UTF-8 file that is no UTF-8 was written in the usual code page; read as such it
        // keeps its characters instead of becoming question marks that may collide.
        const std::string line = Trim(utf8 && IsUtf8(raw) ? raw : Cp1252ToUtf8(raw));
        if (line.empty() || line[0] == ';' || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            // The last "]" closes it, so a connection name holding brackets survives a round trip.
            const std::size_t close = line.rfind(']');
            // "[A [x]]" gives "A [x]", and text after the last "]" is ignored. Without a "]" the
            // rest of the line is the name.
            const std::string name = Trim(
                std::string_view(line).substr(1, close == std::string::npos ? std::string::npos : close - 1));
            // A header that occurs again, in whatever case, continues the earlier section. The
            // position is kept instead of the returned reference, because adding sections can move
            // the elements of sections_.
            ini.SectionFor(name);
            current = ini.sectionIndex_.at(FoldCase(name));
            continue;
        }
        // The first "=" divides the line, so "a=b=c" gives name "a" and text "b=c".
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || current == static_cast<std::size_t>(-1)) {
            continue;
        }
        const std::string name = Trim(std::string_view(line).substr(0, eq));
        if (name.empty()) {
            continue;
        }
        // With replace off, the first of several values with the same name in a section wins.
        ini.AddValue(ini.sections_[current], current, name, Trim(std::string_view(line).substr(eq + 1)),
                     false);
    }
    return ini;
}

Resultat<IniFile> IniFile::Laes(DurableFiles& files, const std::string& path) {
    const std::string navn = "'" + path + "'";
    std::error_code ec;
    const std::unique_ptr<OpenFile> in = files.OpenForReading(path, ec);
    if (!in) {
        // A missing file and one that is not a regular file get texts of their own; other errors
        // share the general one.
        if (ec == IkkeAlmindeligFil()) {
            return Resultat<IniFile>::Fejlet(
                Udfyld(Tr("IniFile", "Filen %1 er ikke en almindelig fil."), {navn}));
        }
        if (ec == std::errc::no_such_file_or_directory) {
            return Resultat<IniFile>::Fejlet(Udfyld(Tr("IniFile", "Filen %1 findes ikke."), {navn}));
        }
        return Resultat<IniFile>::Fejlet(Udfyld(Tr("IniFile", "Filen %1 kunne ikke læses."), {navn}));
    }
    const std::string forStor =
        Udfyld(Tr("IniFile", "Filen %1 er for stor til at være en initialiseringsfil."), {navn});
    std::uint64_t size = 0;
    // Size and ReadAt return an error, so a true result here means failure.
    if (in->Size(size)) {
        return Resultat<IniFile>::Fejlet(Udfyld(Tr("IniFile", "Filen %1 kunne ikke læses."), {navn}));
    }
    // Refuses a large file before any of it is read; the loop below repeats the test on what was
    // really read.
    if (size > kIniMaksBytes) {
        return Resultat<IniFile>::Fejlet(forStor);
    }
    // In chunks up to the cap, also when the file grows while it is read.
    std::string bytes;
    std::vector<std::uint8_t> chunk(64u * 1024u);
    // got starts at the chunk size to enter the loop, and a chunk that is not full ends it. A file
    // of exactly 64 KB therefore takes a second read, which yields 0 bytes.
    for (std::size_t got = chunk.size(); got == chunk.size();) {
        if (in->ReadAt(bytes.size(), chunk, got)) {
            return Resultat<IniFile>::Fejlet(Udfyld(Tr("IniFile", "Filen %1 kunne ikke læses."), {navn}));
        }
        // Tested before appending, so bytes never grows beyond the cap.
        if (bytes.size() + got > kIniMaksBytes) {
            return Resultat<IniFile>::Fejlet(forStor);
        }
        bytes.append(reinterpret_cast<const char*>(chunk.data()), got);
    }
    return Parse(bytes);
}

// For callers that need no reason: the error text from Laes is dropped.
std::optional<IniFile> IniFile::Load(DurableFiles& files, const std::string& path) {
    Resultat<IniFile> laest = Laes(files, path);
    if (!laest.Ok()) {
        return std::nullopt;
    }
    return std::move(laest).Vaerdi();
}

std::string IniFile::Serialize() const {
    std::string out;
    for (const Section& section : sections_) {
        out += '[';
        out += Utf8ToCp1252(OneLine(section.name));
        out += "]\r\n";
        for (const Value& value : section.values) {
            out += Utf8ToCp1252(OneLine(value.name));
            out += '=';
            out += Utf8ToCp1252(OneLine(value.text));
            out += "\r\n";
        }
        // The blank line only separates sections for the eye; Parse skips it.
        out += "\r\n";
    }
    return out;
}

bool IniFile::Save(DurableFiles& files, const std::string& path) const {
    // Settings backups hold user records and password scrambles: the port makes new files the user's alone.
    const std::string bytes = Serialize();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // ReplaceAtomically reports an error, hence the negation. The span points into bytes, which
    // has to live until the call returns.
    return !files.ReplaceAtomically(path, std::span<const std::uint8_t>(data, bytes.size()));
}

std::vector<std::string> IniFile::SectionNames() const {
    std::vector<std::string> names;
    names.reserve(sections_.size());
    for (const Section& s : sections_) {
        names.push_back(s.name);
    }
    return names;
}

// An unknown section gives an empty list, just as one without values does; HasSection tells them
// apart.
std::vector<std::string> IniFile::ValueNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* s = FindSection(section)) {
        for (const Value& v : s->values) {
            names.push_back(v.name);
        }
    }
    return names;
}

bool IniFile::HasSection(std::string_view section) const {
    return FindSection(section) != nullptr;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view name) const {
    const auto it = sectionIndex_.find(FoldCase(section));
    if (it == sectionIndex_.end()) {
        return std::nullopt;
    }
    // valueIndex_ has one map per section at the same position as in sections_, so one index
    // serves both.
    const auto& index = valueIndex_[it->second];
    const auto v = index.find(FoldCase(name));
    if (v == index.end()) {
        return std::nullopt;
    }
    return sections_[it->second].values[v->second].text;
}

std::string IniFile::ReadString(std::string_view section, std::string_view name, std::string_view def) const {
    // The default is for a missing value only: a line "name=" gives an empty text.
    return Read(section, name).value_or(std::string(def));
}

void IniFile::Write(std::string_view section, std::string_view name, std::string_view text) {
    Section& s = SectionFor(section);
    // s stays valid here because AddValue adds to the section's values and not to sections_.
    AddValue(s, sectionIndex_.at(FoldCase(section)), name, text, true);
}

void IniFile::AddSection(std::string_view section) {
    SectionFor(section);
}

// Finds the section or creates it at the end. The reference holds only until another section is
// added, and the spelling first used is the one that is kept.
IniFile::Section& IniFile::SectionFor(std::string_view name) {
    const std::string folded = FoldCase(name);
    const auto it = sectionIndex_.find(folded);
    if (it != sectionIndex_.end()) {
        return sections_[it->second];
    }
    // The size before push_back is the position the new section will get, so this line has to come
    // first.
    sectionIndex_.emplace(folded, sections_.size());
    sections_.push_back(Section{std::string(name), {}});
    valueIndex_.emplace_back();
    return sections_.back();
}

// Never creates a section, so that lookups leave the file's content unchanged.
const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    const auto it = sectionIndex_.find(FoldCase(name));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

// section and sectionIndex must mean the same section, or the value is indexed under another one.
// True only when a value was added, so replacing a text also returns false.
bool IniFile::AddValue(Section& section, std::size_t sectionIndex, std::string_view name,
                       std::string_view text, bool replace) {
    auto& index = valueIndex_[sectionIndex];
    const std::string folded = FoldCase(name);
    const auto it = index.find(folded);
    if (it != index.end()) {
        if (replace) {
            section.values[it->second].text = std::string(text);
        }
        return false;
    }
    index.emplace(folded, section.values.size());
    section.values.push_back(Value{std::string(name), std::string(text)});
    return true;
}

} // namespace km
