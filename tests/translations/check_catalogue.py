#!/usr/bin/env python3
"""The catalogue in step with the sources and complete in every language.

  check_catalogue.py LUPDATE SOURCE_ROOT TS:FOLDER[,FOLDER...]...

Every message of every .ts file has a finished translation with the same %N places and, where the
Danish marks a shortcut letter with &, a shortcut letter too. lupdate run over the sources into a copy
of each file must find the same messages: a text new in the sources is missing from the catalogue, one
only in the catalogue is no longer used.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACE = re.compile(r"%L?[1-9]")
# A shortcut letter: & before anything but a space or another & ("&&" is a plain &).
SHORTCUT = re.compile(r"&(?!&|\s)")


def messages(path):
    out = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for m in context.iter("message"):
            t = m.find("translation")
            key = (name, m.findtext("source") or "", m.findtext("comment") or "")
            out[key] = t
    return out


def shown(key):
    context, source, comment = key
    return "%s: %r%s" % (context, source, " (%s)" % comment if comment else "")


def check_translations(path, msgs):
    faults = []
    for key, t in msgs.items():
        source = key[1]
        text = t.text if t is not None else None
        kind = t.get("type") if t is not None else None
        if kind or not text:
            faults.append("%s: no finished translation of %s" % (path, shown(key)))
            continue
        if sorted(PLACE.findall(source)) != sorted(PLACE.findall(text)):
            faults.append("%s: the places of %s differ in %r" % (path, shown(key), text))
        if bool(SHORTCUT.search(source)) != bool(SHORTCUT.search(text)):
            faults.append("%s: the shortcut letter of %s differs in %r" % (path, shown(key), text))
    return faults


def check_in_step(lupdate, root, ts, folders, msgs, scratch):
    path = ts
    copy = os.path.join(scratch, os.path.basename(ts))
    shutil.copyfile(os.path.join(root, ts), copy)
    cmd = [lupdate, "-silent", "-locations", "none", "-no-obsolete", "-tr-function-alias", "translate+=Tr",
           "-I", os.path.join(root, "src")] + [os.path.join(root, f) for f in folders] + ["-ts", copy]
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        return ["%s: lupdate failed: %s" % (path, run.stderr)]
    fresh = messages(copy)
    faults = ["%s: missing, new in the sources: %s" % (path, shown(k)) for k in fresh if k not in msgs]
    faults += ["%s: no longer used by the sources: %s" % (path, shown(k)) for k in msgs if k not in fresh]
    return faults


def main():
    lupdate, root = sys.argv[1], sys.argv[2]
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        for arg in sys.argv[3:]:
            ts, folders = arg.split(":", 1)
            path = os.path.join(root, ts)
            msgs = messages(path)
            faults += check_translations(ts, msgs)
            faults += check_in_step(lupdate, root, ts, folders.split(","), msgs, scratch)
    for f in faults:
        print(f)
    print("%d fault(s)" % len(faults))
    if faults:
        print("Refresh the files with the build target kaldometer_lupdate, then translate what is unfinished.")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
