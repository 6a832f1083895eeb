"""Rasterises SVG with rsvg-convert and reads back the alpha channel."""

import os
import struct
import subprocess
import tempfile
import zlib


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    out = bytearray(stride * height)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        elif kind != 0:
            raise ValueError(f"unknown PNG filter {kind}")
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return out


def read_alpha(png):
    """(width, height, alpha bytes row by row) of an 8-bit RGBA or RGB PNG."""
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, data = 8, b""
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        body = png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            # The renderer writes RGB, without alpha, for an image that is
            # opaque throughout.
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("expected 8-bit RGB or RGBA without interlacing")
        elif kind == b"IDAT":
            data += body
        pos += 12 + length
    if colour == 2:
        return width, height, bytes([255]) * (width * height)
    pixels = _unfilter(zlib.decompress(data), width, height, 4)
    return width, height, bytes(pixels[3::4])


def alpha(svg):
    """Renders SVG text at its own size; returns (width, height, alpha)."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.svg")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg)
        png = subprocess.run(["rsvg-convert", src],
                             check=True, stdout=subprocess.PIPE).stdout
    return read_alpha(png)


def svg(view_box, paths, size, fill_rule=None):
    """An SVG document, size pixels square, of the given paths (d texts) in
    one view box, which is scaled uniformly and centred as SVG does."""
    rule = f' fill-rule="{fill_rule}"' if fill_rule else ""
    body = "".join(f'<path d="{d}"{rule}/>' for d in paths)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="{view_box}">{body}</svg>')
