#!/usr/bin/env python3
"""Writes the program's icon: data/icons/kaldometer.svg, the 48 px data/icons/kaldometer-48.png, and the
same pixels raw in data/icons/kaldometer-48.rgba (8-bit RGBA, not premultiplied, row after row), which
the program compiles in: it makes its icon from them without an image reader at start.

All come from the one drawing below (a meter dial on a blue tile), so they never drift apart. The PNG
is rasterised here with 8x8 samples per pixel; only the standard library is used.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 48
BLUE = (0x1F, 0x5F, 0x8B)
FACE = (0xF4, 0xF1, 0xE8)
INK = (0x1F, 0x2A, 0x33)
RED = (0xC8, 0x37, 0x2D)

CX, CY, R = 24.0, 26.0, 16.0
TICK_ANGLES = [-120 + 40 * i for i in range(7)]  # degrees from straight up
NEEDLE_ANGLE = 40


def polar(angle: float, radius: float) -> tuple[float, float]:
    a = math.radians(angle)
    return CX + radius * math.sin(a), CY - radius * math.cos(a)


# The drawing, in paint order: ("rrect", x, y, w, h, r, colour), ("circle", cx, cy, r, colour),
# ("line", x1, y1, x2, y2, width, colour) with round caps.
def shapes() -> list[tuple]:
    out: list[tuple] = [("rrect", 2.0, 2.0, 44.0, 44.0, 9.0, BLUE), ("circle", CX, CY, R, FACE)]
    for a in TICK_ANGLES:
        out.append(("line", *polar(a, 11.5), *polar(a, 14.5), 1.8, INK))
    out.append(("line", CX, CY, *polar(NEEDLE_ANGLE, 12.5), 2.6, RED))
    out.append(("circle", CX, CY, 2.8, INK))
    return out


def hex_colour(c: tuple[int, int, int]) -> str:
    return "#%02x%02x%02x" % c


def svg() -> str:
    body = []
    for s in shapes():
        kind = s[0]
        if kind == "rrect":
            _, x, y, w, h, r, c = s
            body.append(f'  <rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{r:g}" fill="{hex_colour(c)}"/>')
        elif kind == "circle":
            _, x, y, r, c = s
            body.append(f'  <circle cx="{x:g}" cy="{y:g}" r="{r:g}" fill="{hex_colour(c)}"/>')
        else:
            _, x1, y1, x2, y2, w, c = s
            body.append(f'  <line x1="{x1:.3f}" y1="{y1:.3f}" x2="{x2:.3f}" y2="{y2:.3f}" stroke="{hex_colour(c)}" '
                        f'stroke-width="{w:g}" stroke-linecap="round"/>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">\n'
            + "\n".join(body) + "\n</svg>\n")


def inside(shape: tuple, x: float, y: float) -> bool:
    kind = shape[0]
    if kind == "rrect":
        _, rx, ry, w, h, r, _ = shape
        qx = max(rx + r - x, 0.0, x - (rx + w - r))
        qy = max(ry + r - y, 0.0, y - (ry + h - r))
        return rx <= x <= rx + w and ry <= y <= ry + h and qx * qx + qy * qy <= r * r
    if kind == "circle":
        _, cx, cy, r, _ = shape
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    _, x1, y1, x2, y2, w, _ = shape
    dx, dy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
    px, py = x1 + t * dx - x, y1 + t * dy - y
    return px * px + py * py <= (w / 2) ** 2


def pixel(drawing: list[tuple], px: int, py: int, n: int = 8) -> tuple[int, int, int, int]:
    # Premultiplied sum over the samples: each sample takes the colour of the topmost shape covering it.
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(n):
        for sx in range(n):
            x, y = px + (sx + 0.5) / n, py + (sy + 0.5) / n
            for s in reversed(drawing):
                if inside(s, x, y):
                    c = s[-1]
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
                    acc[3] += 1.0
                    break
    cover = acc[3]
    if cover == 0:
        return (0, 0, 0, 0)
    return (round(acc[0] / cover), round(acc[1] / cover), round(acc[2] / cover), round(255 * cover / (n * n)))


def raster() -> list[bytes]:
    drawing = shapes()
    return [b"".join(bytes(pixel(drawing, px, py)) for px in range(SIZE)) for py in range(SIZE)]


def png(lines: list[bytes]) -> bytes:
    rows = b"".join(b"\x00" + line for line in lines)

    def chunk(tag: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main() -> None:
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "icons"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "kaldometer.svg").write_text(svg(), encoding="utf-8")
    lines = raster()
    (folder / "kaldometer-48.png").write_bytes(png(lines))
    (folder / "kaldometer-48.rgba").write_bytes(b"".join(lines))


if __name__ == "__main__":
    main()
