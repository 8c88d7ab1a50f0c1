# Writes a DNG whose first directory is the sensor data, as cameras that write DNG lay it out:
# python3 sensor_dng_fixture.py <path>. A 128x96 colour filter array (RGGB) of 12-bit samples,
# 16 bits a sample, uncompressed, without a preview, as LibRaw and dcraw decode it. Its Software
# tag ("Korvex v2", ten bytes with its end) holds the file's first LF byte, in its count: after
# LF->CR LF the tags from there on (the filter pattern, the DNG version) are read one byte off,
# while the directories and strips that come before still hold.
import random
import struct
import sys

W, H = 128, 96
BYTE, ASCII, SHORT, LONG, SRATIONAL = 1, 2, 3, 4, 10
FORMATS = {BYTE: '<B', SHORT: '<H', LONG: '<I', SRATIONAL: '<ii'}

rng = random.Random(7)
sensor = b''.join(struct.pack('<H', (x * 37 + y * 91 + rng.randrange(64)) & 0x0FFF) for y in range(H) for x in range(W))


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


def layout(sensor_at):
    identity = [(10000, 10000) if i % 4 == 0 else (0, 10000) for i in range(9)]
    return directory({
        254: (LONG, [0]), 256: (LONG, [W]), 257: (LONG, [H]), 258: (SHORT, [16]), 259: (SHORT, [1]),
        262: (SHORT, [32803]), 271: (ASCII, b'Korvex\0'), 272: (ASCII, b'Bench One X\0'), 273: (LONG, [sensor_at]),
        277: (SHORT, [1]), 278: (LONG, [H]), 279: (LONG, [len(sensor)]), 284: (SHORT, [1]),
        305: (ASCII, b'Korvex v2\0'), 33421: (SHORT, [2, 2]), 33422: (BYTE, [0, 1, 1, 2]),
        50706: (BYTE, [1, 4, 0, 0]), 50707: (BYTE, [1, 1, 0, 0]), 50708: (ASCII, b'Korvex Bench One\0'),
        50717: (LONG, [4095]), 50721: (SRATIONAL, identity), 50778: (SHORT, [21])}, 8)


# Sizes first, then the offset they give.
first = layout(0)
first = layout(8 + len(first))
with open(sys.argv[1], 'wb') as f:
    f.write(b'II*\0' + struct.pack('<I', 8) + first + sensor)
