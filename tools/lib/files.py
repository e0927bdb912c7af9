"""JSON, material and sound files as the game reads them."""
import json
import os
import struct


def write_json(path, data, ensure_ascii=True, compact=False, indent=1, newline=True):
    """Indented by one space unless told (`compact`: one line without spaces; indent None: one
    line as json writes it), with a final newline unless told."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        if compact:
            json.dump(data, f, separators=(",", ":"), ensure_ascii=ensure_ascii)
        else:
            json.dump(data, f, indent=indent, ensure_ascii=ensure_ascii)
        if newline:
            f.write("\n")


def write_wav(path, samples, rate=22050):
    """Mono 16-bit PCM from floats -1..1."""
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate,
                                                                                         rate * 2, 2, 16)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + b"data" + struct.pack("<I", len(data)) + data)
