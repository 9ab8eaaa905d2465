/*
 * Turns a Qt locale into the format strings, separators and day and month names that make up a
 * Regional. Both format functions go through Convert, which scans the Qt format once from left to
 * right and treats each piece as quoted text, a run of one field letter, or other characters. The
 * result comes in two halves that belong together: the format holds a neutral "/" or ":", and the
 * character that stood there is reported separately. RegionalFromLocale stores both halves and
 * then fills the name tables by index.
 */
#include "platform/qt/RegionalFromLocale.h"

namespace km::platform {

namespace {

bool IsFieldLetter(QChar c) {
    return QStringLiteral("dMyhHmszapAPt").contains(c);
}

// Letters that the core formatter would read as fields; quoted when they occur as literal text.
bool IsCoreLetter(QChar c) {
    return QStringLiteral("dDmMyYhHnNsS").contains(c);
}

enum class Kind { Date, Time };

// For example, the date "dd-MM-yyyy" gives "dd/mm/yyyy" with separator "-", and the time
// "HH.mm.ss" gives "hh:nn:ss" with separator ".". A format without any separator reports the
// neutral one.
std::string Convert(const QString& f, Kind kind, std::string* separatorOut) {
    QString out;
    QString separator;
    const QString sepToken = kind == Kind::Date ? QStringLiteral("/") : QStringLiteral(":");
    qsizetype i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        if (c == u'\'') {
            // Quoted literal; '' is a single quote.
            qsizetype j = i + 1;
            QString literal;
            while (j < f.size()) {
                if (f[j] == u'\'') {
                    if (j + 1 < f.size() && f[j + 1] == u'\'') {
                        literal += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal += f[j];
                ++j;
            }
            // Two quotes in a row at the start mean one quote character. The loop above may have
            // read on past them, so literal and j are set back here to cover just that pair.
            if (i + 1 < f.size() && f[i + 1] == u'\'') {
                literal = QStringLiteral("'");
                j = i + 1;
            }
            if (!literal.isEmpty()) {
                // Quoted text goes out in double quotes, so its letters are not read as fields and
                // its punctuation is never taken for the separator.
                out += u'"' + literal + u'"';
            }
            i = j + 1;
            continue;
        }
        // The length of the run selects the field's form, so equal letters are taken together:
        // "MMMM" is one field with n = 4.
        qsizetype n = 1;
        while (i + n < f.size() && f[i + n] == c) {
            ++n;
        }
        if (IsFieldLetter(c)) {
            switch (c.unicode()) {
            case 'd':
                out += QString(qMin<qsizetype>(n, 4), u'd');
                break;
            case 'M':
                // Months take the letter m in the output, which is why minutes have to become n
                // below. "HH:mm" turns into "hh:nn".
                out += QString(qMin<qsizetype>(n, 4), u'm');
                break;
            case 'y':
                out += n >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
                break;
            case 'h':
            case 'H':
                out += n >= 2 ? QStringLiteral("hh") : QStringLiteral("h");
                break;
            case 'm':
                out += n >= 2 ? QStringLiteral("nn") : QStringLiteral("n");
                break;
            case 's':
                out += n >= 2 ? QStringLiteral("ss") : QStringLiteral("s");
                break;
            default:
                // Milliseconds, am/pm, time zone: dropped with the blank or separator before them.
                while (!out.isEmpty() &&
                       (out.back() == u' ' || out.back() == u'.' || out.back() == sepToken[0])) {
                    out.chop(1);
                }
                break;
            }
            i += n;
            continue;
        }
        for (qsizetype k = 0; k < n; ++k) {
            const bool isSeparatorCandidate = !c.isLetterOrNumber() && !c.isSpace();
            // The first punctuation character outside quotes fixes the separator for the whole
            // format. A different one later on is copied as it is.
            if (isSeparatorCandidate && separator.isEmpty()) {
                separator = c;
            }
            if (isSeparatorCandidate && QString(c) == separator) {
                out += sepToken;
            } else if (c == u'"' || IsCoreLetter(c)) {
                out += c == u'"' ? QStringLiteral("'\"'") : QStringLiteral("\"") + c + u'"';
            } else {
                out += c;
            }
        }
        i += n;
    }
    // A dropped field at the front, as in "AP h:mm", leaves its blank behind; this removes it.
    out = out.trimmed();
    if (separatorOut != nullptr) {
        *separatorOut = separator.isEmpty() ? sepToken.toStdString() : separator.toStdString();
    }
    return out.toStdString();
}

} // namespace

std::string DelphiDateFormat(const QString& qtFormat, std::string* separator) {
    return Convert(qtFormat, Kind::Date, separator);
}

std::string DelphiTimeFormat(const QString& qtFormat, std::string* separator) {
    return Convert(qtFormat, Kind::Time, separator);
}

Regional RegionalFromLocale(const QLocale& locale) {
    Regional r;
    r.shortDateFormat = DelphiDateFormat(locale.dateFormat(QLocale::ShortFormat), &r.dateSeparator);
    // The long time of the regional settings is hours, minutes and seconds.
    r.longTimeFormat = DelphiTimeFormat(locale.timeFormat(QLocale::LongFormat), &r.timeSeparator);
    // Index 0 is Sunday in the name tables, so i = 0 asks Qt for day 7 and i = 1 to 6 ask for
    // Monday to Saturday.
    for (int i = 0; i < 7; ++i) {
        const int qtDay = i == 0 ? 7 : i; // Qt counts Monday = 1 ... Sunday = 7
        r.shortDayNames[static_cast<std::size_t>(i)] =
            locale.dayName(qtDay, QLocale::ShortFormat).toStdString();
        r.longDayNames[static_cast<std::size_t>(i)] =
            locale.dayName(qtDay, QLocale::LongFormat).toStdString();
    }
    for (int m = 1; m <= 12; ++m) {
        r.shortMonthNames[static_cast<std::size_t>(m - 1)] =
            locale.monthName(m, QLocale::ShortFormat).toStdString();
        r.longMonthNames[static_cast<std::size_t>(m - 1)] =
            locale.monthName(m, QLocale::LongFormat).toStdString();
    }
    return r;
}

Regional RegionalFromLocale() {
    return RegionalFromLocale(QLocale::system());
}

} // namespace km::platform
