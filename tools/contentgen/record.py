"""The vocabulary file's byte form: one single-string record holding the scrambled table text.

The record layout is the one the app's cache files use (a stream header, one string object, the
end marker). The scramble XORs every UTF-16 code unit with one constant that the app defines in
src/content/VocabularyScramble.h; the constant is read from there so that the tool and the app
can never disagree. It is a file-format constant, not a secret.
"""
import os
import re
import struct

HEADER_PATH = os.path.join("src", "content", "VocabularyScramble.h")
_KEY_RE = re.compile(r"VOCAB_SCRAMBLE_KEY\s*=\s*(0[xX][0-9A-Fa-f]+|\d+)\s*;")


def read_scramble_key(repo_root):
    path = os.path.join(repo_root, HEADER_PATH)
    with open(path, encoding="utf-8") as f:
        m = _KEY_RE.search(f.read())
    if not m:
        raise ValueError(f"{path}: no VOCAB_SCRAMBLE_KEY definition")
    key = int(m.group(1), 0)
    # Below 0x80 the XOR keeps every unit in its UTF-8 length class and out of the surrogate range.
    if not 0 < key < 0x80:
        raise ValueError(f"{path}: VOCAB_SCRAMBLE_KEY must be in 1..0x7F, got {key:#x}")
    return key


def scramble(text, key):
    """XOR of every UTF-16 code unit with key; its own inverse."""
    units = text.encode("utf-16-le")
    n = len(units) // 2
    vals = struct.unpack(f"<{n}H", units)
    out = struct.pack(f"<{n}H", *(v ^ key for v in vals))
    return out.decode("utf-16-le", errors="surrogatepass")


def _length_prefix(n):
    out = bytearray()
    while True:
        b = n & 0x7F
        n >>= 7
        if n:
            out.append(b | 0x80)
        else:
            out.append(b)
            return bytes(out)


def encode_record(text):
    data = text.encode("utf-8")
    return (bytes([0]) + struct.pack("<iiii", 1, -1, 1, 0)
            + bytes([6]) + struct.pack("<i", 1) + _length_prefix(len(data)) + data + bytes([11]))


def decode_record(blob):
    """Text of a single-string record; raises ValueError on anything else."""
    if len(blob) < 23 or blob[0] != 0 or struct.unpack_from("<iiii", blob, 1) != (1, -1, 1, 0):
        raise ValueError("not a single-string record: bad stream header")
    if blob[17] != 6 or struct.unpack_from("<i", blob, 18)[0] != 1:
        raise ValueError("not a single-string record: no string object")
    pos, n, shift = 22, 0, 0
    for _ in range(5):
        if pos >= len(blob):
            raise ValueError("record cut short in the length prefix")
        b = blob[pos]
        pos += 1
        n |= (b & 0x7F) << shift
        shift += 7
        if not b & 0x80:
            break
    else:
        raise ValueError("length prefix longer than 5 bytes")
    if pos + n >= len(blob) or blob[pos + n] != 11:
        raise ValueError("record cut short or missing its end marker")
    return blob[pos:pos + n].decode("utf-8")
