#!/usr/bin/env python3
"""Writes data/15min.wav: the interval sound, a short two-note chime (mono, 16-bit PCM, 22050 Hz)."""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
NOTES = [(0.00, 880.0), (0.28, 659.25)]  # A5 then E5, as a door chime
LENGTH = 1.1  # seconds


def sample(t: float) -> float:
    v = 0.0
    for start, freq in NOTES:
        if t < start:
            continue
        u = t - start
        env = math.exp(-4.5 * u) * min(1.0, u / 0.005)  # fast attack, bell-like decay
        v += env * (math.sin(2 * math.pi * freq * u) + 0.35 * math.sin(2 * math.pi * 2.0 * freq * u)
                    + 0.12 * math.sin(2 * math.pi * 3.0 * freq * u))
    return v


def main() -> None:
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "15min.wav"
    n = int(RATE * LENGTH)
    raw = [sample(i / RATE) for i in range(n)]
    fade = int(RATE * 0.05)
    for i in range(fade):  # no click at the end
        raw[n - 1 - i] *= i / fade
    peak = max(abs(x) for x in raw) or 1.0
    frames = b"".join(struct.pack("<h", int(round(x / peak * 0.6 * 32767))) for x in raw)
    with wave.open(str(out), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


if __name__ == "__main__":
    main()
