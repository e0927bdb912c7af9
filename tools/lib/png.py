"""PNG files from raw 8-bit pixels: one IDAT, no filtering, so the same pixels give the same bytes."""
import os
import struct
import zlib


def _chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


def encode(w, h, pixels, channels=4, level=9):
    """`pixels`: w * h * channels bytes, rows top first (4: RGBA, 3: RGB)."""
    stride = w * channels
    if len(pixels) != stride * h:
        raise ValueError("%d bytes of pixels for a %dx%d picture of %d channels" % (len(pixels), w, h, channels))
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        raw.extend(pixels[y * stride:(y + 1) * stride])
    colour_type = {4: 6, 3: 2}[channels]
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)) +
            _chunk(b"IDAT", zlib.compress(bytes(raw), level)) + _chunk(b"IEND", b""))


def write(path, w, h, pixels, channels=4, level=9):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(encode(w, h, pixels, channels, level))


def byte(c):
    """A colour channel 0..1 as 0..255, rounded half up."""
    return int(max(0.0, min(1.0, c)) * 255 + 0.5)


def from_floats(colours):
    """Pixels as tuples of floats 0..1 -> bytes."""
    out = bytearray()
    for p in colours:
        out.extend(byte(c) for c in p)
    return out
