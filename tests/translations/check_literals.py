#!/usr/bin/env python3
"""Danish texts a person reads that are not in the catalogue: a heuristic.

  check_literals.py ROOT ALLOWED [--count]

Reads every .cpp and .h file under src/ and tools/ of ROOT and lists each string literal that looks like a
Danish sentence or word for a person (a Danish letter, or two words one of which is a common Danish word)
but is not the text of Tr(), tr(), translate() or QT_TRANSLATE_NOOP() (nor of qWarning() and its kin,
the developer's English). ALLOWED holds the literals that are
stored names, formats or other texts no one translates, one a line ("# ..." lines are comments). Fails
when one is found; --count only prints the count.
"""
import os
import re
import sys

DANISH_LETTER = re.compile("[æøåÆØÅ]")
WORDS = set("""og er ikke kan til af en et den det der med for på som fra skal har findes kunne blev bliver
ved du dine din eller ingen intet alle noget være være vil var hvis når efter før over under om
""".split())
WRAPPERS = {"Tr", "tr", "translate", "QT_TRANSLATE_NOOP", "QT_TR_NOOP"}
# Lines for the developer, in English.
DEVELOPER = {"qWarning", "qDebug", "qInfo", "qCritical", "qFatal"}
LITERAL = re.compile(r'(?<![A-Za-z0-9_])(?:u8)?"((?:[^"\\\n]|\\.)*)"')


def blank_comments(text):
    """Comments replaced by spaces, literals kept; positions stay."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            for k in range(i, j):
                out[k] = " "
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                if out[k] != "\n":
                    out[k] = " "
            i = j
        else:
            i += 1
    return "".join(out)


def readable(s):
    if s.startswith("#"):
        return False
    if DANISH_LETTER.search(s):
        return True
    words = re.findall(r"[\wæøå]+", s.lower())
    return " " in s and len(words) >= 2 and any(w in WORDS for w in words)


def wrapped(text, start, literals_at):
    """Whether the literal starting at start is the text (or context) of a wrapper call."""
    i = start
    seen_comma = False
    while True:
        i -= 1
        while i >= 0 and text[i].isspace():
            i -= 1
        if i < 0:
            return False
        if text[i] == '"' and i in literals_at:  # the end of an adjacent literal
            i = literals_at[i]
            continue
        if text[i] == "," and not seen_comma:
            seen_comma = True
            continue
        if text[i] == "(":
            j = i - 1
            while j >= 0 and text[j].isspace():
                j -= 1
            k = j
            while k >= 0 and (text[k].isalnum() or text[k] == "_"):
                k -= 1
            return text[k + 1:j + 1] in WRAPPERS or text[k + 1:j + 1] in DEVELOPER
        return False


def scan(root, allowed):
    found = []
    for top in ("src", "tools"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                text = blank_comments(open(path, encoding="utf-8", errors="replace").read())
                matches = [m for m in LITERAL.finditer(text)]
                ends = {m.end() - 1: m.start() for m in matches}
                for m in matches:
                    line_start = text.rfind("\n", 0, m.start()) + 1
                    if text[line_start:m.start()].lstrip().startswith("#"):
                        continue
                    s = m.group(1)
                    if not readable(s) or s in allowed or wrapped(text, m.start(), ends):
                        continue
                    line = text.count("\n", 0, m.start()) + 1
                    found.append("%s:%d: %s" % (os.path.relpath(path, root), line, s))
    return found


def main():
    root, allowed_file = sys.argv[1], sys.argv[2]
    allowed = set()
    for line in open(allowed_file, encoding="utf-8"):
        line = line.rstrip("\n")
        if line and not line.startswith("# "):
            allowed.add(line)
    found = scan(root, allowed)
    if "--count" not in sys.argv:
        for f in found:
            print(f)
    print("%d Danish text(s) outside the catalogue" % len(found))
    return 1 if found and "--count" not in sys.argv else 0


if __name__ == "__main__":
    sys.exit(main())
