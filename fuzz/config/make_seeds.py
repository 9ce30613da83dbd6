#!/usr/bin/env python3
"""Writes seeds for fuzz_settings_record (run from anywhere): settings records followed by registry
values, as the target reads them. Offsets are those `vantrope-pack fields` prints."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "fuzz_settings_record")
SIZE = 50272
FIELDS = {"MovementMode": 16, "Title": 20, "Quality0": 4504, "Quality1": 4508, "TrayIconForce": 4532,
          "MouseInteractionForce": 4556, "SingleInstance": 4620, "UseSkin": 5680, "SplashImage": 13524,
          "StartCommands": 14548, "RememberPosition": 34574, "DockTop": 34580}
# Indexes into the target's list of value names.
MOUSE, MUTE, MAXIMIZED, LEFT, TOP, WIDTH, HEIGHT, EDGE = 0, 3, 9, 10, 11, 12, 13, 14


def record(**values):
    data = bytearray(SIZE)
    for name, value in values.items():
        offset = FIELDS[name]
        if isinstance(value, str):
            text = value.encode("latin-1")
            data[offset:offset + len(text)] = text
        elif name == "RememberPosition":
            data[offset] = value
        else:
            data[offset:offset + 4] = struct.pack("<i", value)
    return bytes(data)


def dword(name, value):
    return bytes([name, 0]) + struct.pack("<I", value & 0xFFFFFFFF)


def text(name, value):
    data = value.encode("latin-1")
    return bytes([name, 1, len(data)]) + data


SEEDS = {
    "empty_record": record(),
    "texts_and_choices": record(Title="Demo", SplashImage='show "splash.bmp" 5', StartCommands="beforeshow=tool.exe\r\nx",
                                Quality0=3, Quality1=2, MovementMode=3, TrayIconForce=2, MouseInteractionForce=1,
                                SingleInstance=1, UseSkin=1, RememberPosition=1, DockTop=1),
    "saved_placement": record(Title="Placed", RememberPosition=1)
    + dword(MOUSE, 1) + dword(MUTE, 0) + dword(MAXIMIZED, 0) + dword(LEFT, 40) + dword(TOP, 50)
    + dword(WIDTH, 300) + dword(HEIGHT, 220) + dword(EDGE, 0xFFFFFFFF),
    "values_of_another_type": record(RememberPosition=1) + text(MOUSE, "yes") + text(LEFT, "x" * 40)
    + dword(TOP, 0x80000000),
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as out:
        out.write(data)
