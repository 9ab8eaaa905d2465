// Turns the English .ts files into the table core looks its texts up in (common/Tekst.h), at build time:
//   ts_katalog OUT.cpp IN.ts...
// A message without a finished translation is left out (the text then stays Danish), as are plural forms
// and messages with a disambiguation, which only Qt's translator looks up. The same text in two files
// must have the same translation.
#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

using Noegle = std::pair<std::string, std::string>; // context, Danish text: compared bytewise
using Poster = std::map<Noegle, std::string>;

struct Besked {
    QString kilde;
    QString oversat;
    // A message with no translation element keeps this true, but its oversat stays empty and
    // LaesFil leaves it out on that ground.
    bool faerdig = true;
    bool medKommentar = false;
    bool flertal = false;
};

// An element's text; lupdate writes a control character such as "\r" as <byte value="xd"/>.
QString Elementtekst(QXmlStreamReader& xml) {
    // The reader must stand on the element's start tag and is left on its end tag, as
    // readNextStartElement in LaesBesked expects.
    QString tekst;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            tekst += xml.text();
        } else if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("byte")) {
                const QString v = xml.attributes().value(QLatin1String("value")).toString();
                bool ok = false;
                // "xd" is read as hexadecimal d, which is 13, a carriage return; "13" without the
                // x gives the same character.
                const uint kode =
                    v.startsWith(QLatin1Char('x')) ? v.mid(1).toUInt(&ok, 16) : v.toUInt(&ok, 10);
                if (ok) {
                    tekst += QChar(kode);
                }
            }
            // This consumes the inner element's end tag. Otherwise the loop would take that tag
            // for its own and cut the text short.
            xml.skipCurrentElement();
        } else if (xml.isEndElement()) {
            break;
        }
    }
    return tekst;
}

Besked LaesBesked(QXmlStreamReader& xml) {
    Besked b;
    // Read before the loop, because the attributes belong to the start tag the reader stands on
    // and are gone once it moves.
    b.flertal = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source")) {
            b.kilde = Elementtekst(xml);
        } else if (xml.name() == QLatin1String("translation")) {
            const auto type = xml.attributes().value(QLatin1String("type"));
            // A finished translation has no type attribute; any type, such as "unfinished", rules
            // the message out.
            b.faerdig = type.isEmpty();
            b.oversat = Elementtekst(xml);
        } else if (xml.name() == QLatin1String("comment")) {
            b.medKommentar = !xml.readElementText().isEmpty();
        } else {
            xml.skipCurrentElement();
        }
    }
    return b;
}

// Returns false for a file that cannot be opened or parsed and for a conflicting translation.
// After a conflict it reads on, so that one run reports them all.
bool LaesFil(const char* sti, Poster& poster) {
    QFile fil(QString::fromLocal8Bit(sti));
    if (!fil.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be read\n", sti);
        return false;
    }
    QXmlStreamReader xml(&fil);
    bool ok = true;
    QString kontekst;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        // A context's name comes before its messages and holds for them until the next name.
        if (xml.name() == QLatin1String("name")) {
            kontekst = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            const Besked b = LaesBesked(xml);
            if (!b.faerdig || b.oversat.isEmpty() || b.medKommentar || b.flertal) {
                continue;
            }
            Noegle noegle{kontekst.toStdString(), b.kilde.toStdString()};
            const std::string oversat = b.oversat.toStdString();
            // emplace leaves an existing entry alone: an equal translation changes nothing, and
            // with a different one the first stays while the file counts as failed.
            const auto [it, ny] = poster.emplace(noegle, oversat);
            if (!ny && it->second != oversat) {
                std::fprintf(stderr, "%s: \"%s\" in %s has two translations\n", sti, noegle.second.c_str(),
                             noegle.first.c_str());
                ok = false;
            }
        }
    }
    // atEnd is also true after a parse error, so the loop's end alone does not show that the whole
    // file was read.
    if (xml.hasError()) {
        std::fprintf(stderr, "%s:%lld: %s\n", sti, static_cast<long long>(xml.lineNumber()),
                     xml.errorString().toLocal8Bit().constData());
        return false;
    }
    return ok;
}

std::string Literal(const std::string& tekst) {
    std::string ud = "\"";
    for (const char c : tekst) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters; as unsigned they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            ud += '\\';
            ud += c;
        } else if (c == '\n') {
            ud += "\\n";
        } else if (u < 0x20 || u == 0x7f) {
            char oktal[8];
            // Three digits, because an octal escape ends after three: byte 1 followed by "7"
            // becomes \0017 and reads back as those two characters. A hexadecimal escape would
            // swallow the 7.
            std::snprintf(oktal, sizeof oktal, "\\%03o", u);
            ud += oktal;
        } else {
            ud += c;
        }
    }
    return ud + "\"";
}

std::string Kildetekst(const Poster& poster) {
    std::string ud = "// Made by the build from translations/*.ts (translations/TsKatalog.cpp): edit those.\n"
                     "#include \"common/Tekst.h\"\n\nnamespace km {\n\n";
    // C++ allows no array of zero elements, so an empty catalogue returns an empty span instead.
    if (poster.empty()) {
        return ud +
               "std::span<const KatalogPost> EngelskKatalog() {\n    return {};\n}\n\n} // namespace km\n";
    }
    ud += "namespace {\n\nconstexpr KatalogPost kEngelskePoster[] = {\n";
    // The map yields its keys sorted, so the same messages give the same output whatever the order
    // of the input files.
    for (const auto& [noegle, oversat] : poster) {
        ud += "    {" + Literal(noegle.first) + ", " + Literal(noegle.second) + ", " + Literal(oversat) +
              "},\n";
    }
    ud += "};\n\n} // namespace\n\nstd::span<const KatalogPost> EngelskKatalog() {\n"
          "    return kEngelskePoster;\n}\n\n} // namespace km\n";
    return ud;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.cpp IN.ts...\n", argv[0]);
        return 2;
    }
    Poster poster;
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        // LaesFil stands to the left of && so that the remaining files are still read, and their
        // errors shown, after one has failed.
        ok = LaesFil(argv[i], poster) && ok;
    }
    // Leaves before the output is touched, so an earlier result stays as it was.
    if (!ok) {
        return 1;
    }
    const QByteArray ny = QByteArray::fromStdString(Kildetekst(poster));
    QFile ud(QString::fromLocal8Bit(argv[1]));
    // Written only when it changed, so that an edit elsewhere in a .ts file rebuilds nothing.
    if (ud.open(QIODevice::ReadOnly) && ud.readAll() == ny) {
        return 0;
    }
    // A QFile that is still open refuses to be opened again, which would happen whenever the old
    // content was readable but different.
    ud.close();
    // QFile buffers its writes, so a full disk may show only at the flush.
    if (!ud.open(QIODevice::WriteOnly | QIODevice::Truncate) || ud.write(ny) != ny.size() || !ud.flush()) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
