"""JSON, material and sound files as the game reads them."""
import json
import os
import struct
import wave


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
    """Mono 16-bit PCM from floats -1..1 (rounded, clipped)."""
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
