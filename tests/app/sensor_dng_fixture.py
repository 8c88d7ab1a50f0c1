# Writes a DNG as raw converters lay it out: python3 sensor_dng_fixture.py <path>. IFD0 holds a
# 32x24 RGB preview and names, in its SubIFDs, the 128x96 colour filter array of 12-bit sensor
# samples (16 bits a sample, uncompressed, an RGGB pattern), as LibRaw and dcraw decode it.
import random
import struct
import sys

W, H = 128, 96
TW, TH = 32, 24
BYTE, ASCII, SHORT, LONG, SRATIONAL = 1, 2, 3, 4, 10
FORMATS = {BYTE: '<B', SHORT: '<H', LONG: '<I', SRATIONAL: '<ii'}

rng = random.Random(7)
sensor = b''.join(struct.pack('<H', (x * 37 + y * 91 + rng.randrange(64)) & 0x0FFF) for y in range(H) for x in range(W))
preview = bytes((x * 8 + c * 60 + y) & 0xFF for y in range(TH) for x in range(TW) for c in range(3))


def directory(entries, at):
    """The directory at `at`, the values too long for an entry right after it."""
    tags = sorted(entries)
    values_at = at + 2 + 12 * len(tags) + 4
    out, values = struct.pack('<H', len(tags)), bytearray()
    for tag in tags:
        kind, items = entries[tag]
        body = items if kind == ASCII else b''.join(struct.pack(FORMATS[kind], *(v if isinstance(v, tuple) else (v,)))
                                                    for v in items)
        if len(body) > 4:
            out += struct.pack('<HHII', tag, kind, len(items), values_at + len(values))
            values += body + b'\0' * (len(body) & 1)
        else:
            out += struct.pack('<HHI', tag, kind, len(items)) + body.ljust(4, b'\0')
    return out + struct.pack('<I', 0) + bytes(values)


def layout(sub_at, preview_at, sensor_at):
    identity = [(10000, 10000) if i % 4 == 0 else (0, 10000) for i in range(9)]
    main = {254: (LONG, [1]), 256: (LONG, [TW]), 257: (LONG, [TH]), 258: (SHORT, [8, 8, 8]), 259: (SHORT, [1]),
            262: (SHORT, [2]), 271: (ASCII, b'Korvex\0'), 272: (ASCII, b'Bench One\0'), 273: (LONG, [preview_at]),
            277: (SHORT, [3]), 278: (LONG, [TH]), 279: (LONG, [len(preview)]), 284: (SHORT, [1]),
            330: (LONG, [sub_at]), 50706: (BYTE, [1, 4, 0, 0]), 50707: (BYTE, [1, 1, 0, 0]),
            50708: (ASCII, b'Korvex Bench One\0'), 50721: (SRATIONAL, identity), 50778: (SHORT, [21])}
    raw = {254: (LONG, [0]), 256: (LONG, [W]), 257: (LONG, [H]), 258: (SHORT, [16]), 259: (SHORT, [1]),
           262: (SHORT, [32803]), 273: (LONG, [sensor_at]), 277: (SHORT, [1]), 278: (LONG, [H]),
           279: (LONG, [len(sensor)]), 284: (SHORT, [1]), 33421: (SHORT, [2, 2]), 33422: (BYTE, [0, 1, 1, 2]),
           50717: (LONG, [4095])}
    first = directory(main, 8)
    return first, directory(raw, 8 + len(first))


# Sizes first, then the offsets they give.
first, second = layout(0, 0, 0)
sub_at = 8 + len(first)
preview_at = sub_at + len(second)
first, second = layout(sub_at, preview_at, preview_at + len(preview))
with open(sys.argv[1], 'wb') as f:
    f.write(b'II*\0' + struct.pack('<I', 8) + first + second + preview + sensor)
