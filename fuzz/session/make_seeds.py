#!/usr/bin/env python3
"""Writes small valid session files as seeds for fuzz_session_reader (run from anywhere)."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "fuzz_session_reader")
MAGIC1, MAGIC2 = 0x6A4A61A3, 0x8CF9BF0D


def check(block):
    value = 0
    for b in block:
        value = (value * 3 + b) & 0xFFFFFFFF
    return value


def short(text, capacity):
    data = text.encode("latin-1")
    return bytes([len(data)]) + data + bytes(capacity - len(data))


def record(name, directory, tag, size, stored_size, file_time):
    body = struct.pack("<I", MAGIC1) + short(name, 255) + short(directory, 255) + short(tag, 255)
    body += struct.pack("<IIQ", size, stored_size, file_time)
    return body + struct.pack("<II", check(body), MAGIC2)


def session(offset, name, items):
    out = b""
    total = 0
    for item_name, directory, tag, data, file_time in items:
        stored = zlib.compress(data, 9) if len(data) >= 109 else data
        out += record(item_name, directory, tag, len(data), len(stored), file_time) + stored
        total += len(data)
    body = struct.pack("<IIIIII", MAGIC1, offset, len(out), len(items), 0, total)
    body += short("seed", 63) + short(name, 63) + short("", 35) + short("", 23)
    return out + body + struct.pack("<II", check(body), MAGIC2)


def main():
    os.makedirs(OUT, exist_ok=True)
    engine = b"MZ" + bytes(200)
    seeds = {}
    seeds["one_raw"] = engine + session(len(engine), "Quorlith", [("a.txt", "", "File", b"hello", 0)])
    big = bytes((i * 7) % 13 for i in range(70000))
    seeds["mixed"] = engine + session(len(engine), "Quorlith", [
        ("movie.swf", "C:\\m\\", "Main Flash Movie", big, 0x01D5000000000000),
        ("Ini", "", "Ini information", bytes(300), 0),
        ("small", "", "File", bytes(range(108)), 0),
    ])
    # The fuzzer takes the first byte as its mode: "M" (odd) turns the scan off, "N" leaves it on.
    scanned = b"N" + engine[1:]
    first = scanned + session(len(scanned), "A", [("x", "", "", b"xyz" * 50, 1)])
    seeds["two_sessions_tail"] = first + session(len(first), "Quorlith", [("y", "", "", b"y", 2)]) + b"\0" * 300
    seeds["empty_total"] = engine + session(len(engine), "Quorlith", [("e", "", "", b"", 0)])
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
