"""The fifteen kinds of damage disks, copies and recoveries make, each from fixed seeds.

Each takes the user's bytes and another file of the same format and returns the damaged bytes.
Sizes are those of real damage (512-byte sectors, 4 KiB clusters, 64 KiB blocks); a file too small
for a 64 KiB block gets blocks of a quarter of its size, rounded down to a sector.
"""

import random
import re

SECTOR, CLUSTER, BLOCK = 512, 4096, 65536


def at(data, fraction, align=SECTOR):
    return int(len(data) * fraction) // align * align


def block(data):
    return min(BLOCK, len(data) // 4 // SECTOR * SECTOR) or SECTOR


def sectors_zeroed(data, other):
    out = bytearray(data)
    for fraction in (0.25, 0.5, 0.75):
        start = at(data, fraction)
        out[start:start + SECTOR] = bytes(len(out[start:start + SECTOR]))
    return bytes(out)


def foreign_inserted(data, other):
    start = at(data, 0.5, CLUSTER)
    return data[:start] + random.Random(64).randbytes(BLOCK) + data[start:]


def zero_padded(data, other):
    mib = 1 << 20
    return data + bytes(-len(data) % mib)


def lf_to_crlf(data, other):
    return re.sub(rb'(?<!\r)\n', b'\r\n', data)


def crlf_to_lf(data, other):
    return data.replace(b'\r\n', b'\n')


def bits_flipped(data, other):
    out = bytearray(data)
    rng = random.Random(100)
    step = 100 * 1024
    for start in range(0, len(out), step):
        offset = start + rng.randrange(min(step, len(out) - start))
        out[offset] ^= 1 << rng.randrange(8)
    return bytes(out)


def head_zeroed(data, other):
    return bytes(min(SECTOR, len(data))) + data[SECTOR:]


def cut(fraction):
    return lambda data, other: data[:int(len(data) * fraction)]


def tail_zeroed(data, other):
    keep = int(len(data) * 0.6)
    return data[:keep] + bytes(len(data) - keep)


def foreign_cluster(data, other):
    start = at(data, 0.5, CLUSTER)
    source = at(other, 0.5, CLUSTER)
    piece = other[source:source + CLUSTER]
    return data[:start] + piece + data[start + len(piece):]


def blocks_swapped(data, other):
    size = block(data)
    a, b = at(data, 0.25), at(data, 0.6)
    if b < a + size:
        b = a + size
    if b + size > len(data):
        return data
    return data[:a] + data[b:b + size] + data[a + size:b] + data[a:a + size] + data[b + size:]


def byte_deleted(data, other):
    middle = len(data) // 2
    return data[:middle] + data[middle + 1:]


def other_appended(data, other):
    return data + other


def foreign_head(data, other):
    return other[:CLUSTER] + data[CLUSTER:]


KINDS = [
    ('sectors', 'three 512-byte sectors zeroed', sectors_zeroed),
    ('insert64k', '64 KiB of foreign bytes inserted', foreign_inserted),
    ('pad1m', 'zero padding to 1 MiB', zero_padded),
    ('lf-crlf', 'LF became CR LF', lf_to_crlf),
    ('crlf-lf', 'CR LF became LF', crlf_to_lf),
    ('bits', 'one bit flipped per 100 KiB', bits_flipped),
    ('head512', 'first 512 bytes zeroed', head_zeroed),
    ('cut33', 'cut at 33 %', cut(0.33)),
    ('cut66', 'cut at 66 %', cut(0.66)),
    ('tail40', 'last 40 % zeroed', tail_zeroed),
    ('cluster', "a 4 KiB cluster of another file", foreign_cluster),
    ('swap64k', 'two 64 KiB blocks swapped', blocks_swapped),
    ('delbyte', 'one byte deleted', byte_deleted),
    ('append', 'another file appended', other_appended),
    ('head4k', "first 4 KiB of another file", foreign_head),
]
