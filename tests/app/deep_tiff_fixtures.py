# Writes a 40x30 RGB TIFF with 16 bits a sample, laid out as scanners and raw converters write
# them and the toolkit's own writer does not: python3 deep_tiff_fixtures.py <path> <layout>, layout
# one of strips (4 rows a strip), onestrip, planar (one plane a colour), packbits, alpha (an
# unassociated alpha channel) or dng (DNG version tags, a subfile type, make and model).
# The directory comes first, before the strips.
import struct
import sys

path, layout = sys.argv[1], sys.argv[2]
W, H = 40, 30


def pixel(x, y):
    return ((x * 1601) & 0xFFFF, (y * 2111) & 0xFFFF, ((x ^ y) * 977) & 0xFFFF)


alpha = layout == 'alpha'
samples = 4 if alpha else 3
planar = 2 if layout == 'planar' else 1
rows_per_strip = H if layout in ('onestrip', 'planar', 'dng') else 4
row_bytes = W * 2 * (1 if planar == 2 else samples)

strips = []
if planar == 2:
    for c in range(3):
        strips.append(b''.join(struct.pack('<H', pixel(x, y)[c]) for y in range(H) for x in range(W)))
else:
    for top in range(0, H, rows_per_strip):
        strip = bytearray()
        for y in range(top, min(H, top + rows_per_strip)):
            for x in range(W):
                strip += struct.pack('<' + 'H' * samples, *(pixel(x, y) + ((0xFFFF - x * 100,) if alpha else ())))
        strips.append(bytes(strip))


def packbits(data):
    # Literal runs of at most 128 bytes, never across a row.
    out = bytearray()
    for r in range(0, len(data), row_bytes):
        line = data[r:r + row_bytes]
        for i in range(0, len(line), 128):
            out.append(len(line[i:i + 128]) - 1)
            out += line[i:i + 128]
    return bytes(out)


compression = 1
if layout == 'packbits':
    compression = 32773
    strips = [packbits(s) for s in strips]

BYTE, ASCII, SHORT, LONG = 1, 2, 3, 4
entries = {256: (SHORT, [W]), 257: (SHORT, [H]), 258: (SHORT, [16] * samples), 259: (SHORT, [compression]),
           262: (SHORT, [2]), 273: (LONG, [0] * len(strips)), 277: (SHORT, [samples]),
           278: (SHORT, [rows_per_strip]), 279: (LONG, [len(s) for s in strips]), 284: (SHORT, [planar])}
if alpha:
    entries[338] = (SHORT, [2])
if layout == 'dng':
    entries.update({254: (LONG, [0]), 271: (ASCII, b'Korvex\0'), 272: (ASCII, b'Bench\0'),
                    50706: (BYTE, [1, 4, 0, 0]), 50707: (BYTE, [1, 1, 0, 0]), 50708: (ASCII, b'Korvex Bench\0')})


def encoded(kind, values):
    return values if kind == ASCII else b''.join(struct.pack('<' + {BYTE: 'B', SHORT: 'H', LONG: 'I'}[kind], v)
                                                 for v in values)


tags = sorted(entries)
values_at = 8 + 2 + 12 * len(tags) + 4
# The values too long for an entry follow the directory, then the strips.
placed, at = {}, values_at
for tag in tags:
    length = len(encoded(*entries[tag]))
    if length > 4:
        placed[tag] = at
        at += length + (length & 1)
offsets, data_at = [], at
for s in strips:
    offsets.append(data_at)
    data_at += len(s)
entries[273] = (LONG, offsets)

directory, values = struct.pack('<H', len(tags)), bytearray()
for tag in tags:
    kind, content = entries[tag]
    body = encoded(kind, content)
    if tag in placed:
        directory += struct.pack('<HHII', tag, kind, len(content), placed[tag])
        values += body + b'\0' * (len(body) & 1)
    else:
        directory += struct.pack('<HHI', tag, kind, len(content)) + body.ljust(4, b'\0')
directory += struct.pack('<I', 0)
with open(path, 'wb') as f:
    f.write(b'II*\0' + struct.pack('<I', 8) + directory + bytes(values) + b''.join(strips))
