"""Legacy Office files (OLE compound files) written byte by byte, for the OLE tests.

usage: ole_files.py OUT KIND [SEED]
KIND:
  ppt97  a PowerPoint 97 deck: "Current User" pointing at the last edit of a "PowerPoint Document"
         stream that holds the slide text (its slides and words seeded by SEED), a summary stream; the allocation
         table and directory at the end of the file, as PowerPoint writes them
  ppt97-head  the same with the allocation table and directory right after the header
  ppt97-objects  the same with six embedded objects in an "ObjectPool" storage, its directory
         (nine sectors) right after the header and the allocation table
  ppt97-package  the first with one embedded package: a whole compound file (another deck) kept
         in a stream, so its root entry stands in the file before the deck's own directory
  pp40   a PowerPoint 4.0 deck with embedded objects: the root entry named "R" as writers of that
         time named it, its allocation table sector not marked as one, a "PP40" stream and six
         embedded objects, each a storage of four streams (26 streams in all), one of them also
         linking an empty directory entry left behind by an object that was deleted
  pp40-slides  the same with two embedded slide objects besides, storages that each hold a deck of
         their own ("PowerPoint Document" and "Current User")
  doc97  a Word 97 document: its file information block, text in two pieces (one byte a character,
         then UTF-16) that the piece table in "1Table" places, formatting pages after the text
  xls8   an Excel workbook (BIFF8): the globals with two sheets placed by their offsets, each sheet
         rows of numbers and labels
  xls5   the same as Excel 5 writes it (BIFF5, in a stream named "Book")
  ppt95  a PowerPoint 95 deck: a "PowerPoint Document" stream of records (slides of text) and no
         "Current User" stream
Each kind's content (its text and figures) follows SEED, so that two seeds give files of the same
kind whose streams differ in size and layout.
olefile cannot write compound files, so the sectors, tables and directory are laid out here.
"""

import random
import struct
import sys

SS = 512
FREE, END, FATSECT = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD


def compound(entries, root_name='Root Entry', tables_at_end=False, mark_fat=True, empty_links=()):
    """entries: list of (path tuple, bytes or None for a storage). Returns the file's bytes."""
    # Directory entries: root, then every storage and stream in the order given.
    nodes = [{'name': root_name, 'type': 5, 'kids': [], 'data': b''}]
    index = {(): 0}
    for path, data in entries:
        for depth in range(1, len(path) + 1):
            key = tuple(path[:depth])
            if key in index:
                continue
            last = depth == len(path)
            node = {'name': key[-1], 'type': 2 if last and data is not None else 1, 'kids': [],
                    'data': data if last and data is not None else b''}
            index[key] = len(nodes)
            nodes.append(node)
            nodes[index[key[:-1]]]['kids'].append(index[key])
    for storage, name in empty_links:
        # An unused entry (type 0) that a storage still links as one of its children.
        index[storage + (name,)] = len(nodes)
        nodes.append({'name': name, 'type': 0, 'kids': [], 'data': b''})
        nodes[index[storage]]['kids'].append(len(nodes) - 1)

    # Small streams live in the mini stream, 64 bytes a mini sector.
    mini = bytearray()
    minifat = []
    for node in nodes:
        if node['type'] == 2 and len(node['data']) < 4096:
            count = (len(node['data']) + 63) // 64
            node['start'] = len(minifat) if count else END
            for k in range(count):
                minifat.append(len(minifat) + 1 if k + 1 < count else END)
            mini += node['data'] + bytes(count * 64 - len(node['data']))
    nodes[0]['data'] = bytes(mini)

    # Sector runs: big streams, mini stream, mini table, directory, allocation table.
    runs = []
    for i, node in enumerate(nodes):
        if (node['type'] == 2 and len(node['data']) >= 4096) or (i == 0 and mini):
            runs.append(('stream', i, node['data']))
    minifat_bytes = b''.join(struct.pack('<I', v) for v in minifat)
    minifat_bytes += struct.pack('<I', FREE) * ((-len(minifat_bytes) // 4) % (SS // 4))
    directory_count = (len(nodes) + 3) // 4
    table_runs = [('minifat', None, minifat_bytes)] if minifat else []
    table_runs.append(('dir', None, bytes(directory_count * SS)))
    runs = table_runs + runs if not tables_at_end else runs + table_runs

    def sectors_of(data):
        return (len(data) + SS - 1) // SS

    data_sectors = sum(sectors_of(r[2]) for r in runs)
    fat_sectors = 1
    while fat_sectors * (SS // 4) < data_sectors + fat_sectors:
        fat_sectors += 1
    fat = []
    placed = {}
    if not tables_at_end:
        fat += [FATSECT] * fat_sectors
    position = len(fat)
    fat_at = list(range(fat_sectors)) if not tables_at_end else None
    for kind, i, data in runs:
        count = sectors_of(data)
        placed[(kind, i)] = position
        fat += [position + k + 1 if k + 1 < count else END for k in range(count)]
        position += count
    if tables_at_end:
        fat_at = list(range(position, position + fat_sectors))
        fat += [FATSECT] * fat_sectors
    if not mark_fat:
        fat[fat_at[0]] = FREE
    fat += [FREE] * (fat_sectors * (SS // 4) - len(fat))

    for i, node in enumerate(nodes):
        if node['type'] == 2 and len(node['data']) >= 4096:
            node['start'] = placed[('stream', i)]
    nodes[0]['start'] = placed[('stream', 0)] if mini else END

    def entry(node):
        name = node['name'].encode('utf-16-le')
        raw = name + bytes(64 - len(name))
        size = len(node['data']) if node['type'] in (2, 5) else 0
        start = node.get('start', END) if node['type'] in (2, 5) else 0
        # Children as a chain of right siblings: a valid (if unbalanced) tree, all black.
        return (raw + struct.pack('<HBB', len(name) + 2 if node['type'] else 0, node['type'], 1)
                + struct.pack('<III', FREE, node['right'], node['child']) + bytes(16) + bytes(4) + bytes(16)
                + struct.pack('<IQ', start, size))

    for node in nodes:
        node['right'] = FREE
        node['child'] = node['kids'][0] if node['kids'] else FREE
    for node in nodes:
        for a, b in zip(node['kids'], node['kids'][1:]):
            nodes[a]['right'] = b
    directory = b''.join(entry(n) for n in nodes)
    directory += (bytes(64) + struct.pack('<HBB', 0, 0, 0) + struct.pack("<III", FREE, FREE, FREE) + bytes(48)) * (
        directory_count * 4 - len(nodes))

    header = bytearray(SS)
    header[0:8] = bytes.fromhex('d0cf11e0a1b11ae1')
    struct.pack_into('<HHHHH', header, 24, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into('<IIIIIIII', header, 40, 0, fat_sectors, placed[('dir', None)], 0, 4096,
                     placed[('minifat', None)] if minifat else END, sectors_of(minifat_bytes) if minifat else 0, END)
    struct.pack_into('<I', header, 72, 0)
    for k in range(109):
        struct.pack_into('<I', header, 76 + 4 * k, fat_at[k] if k < fat_sectors else FREE)

    fat_bytes = b''.join(struct.pack('<I', v) for v in fat)
    body = {}
    for kind, i, data in runs:
        body[placed[(kind, i)]] = (directory if kind == 'dir' else data) + bytes(
            sectors_of(data) * SS - len(directory if kind == 'dir' else data))
    for k, at in enumerate(fat_at):
        body[at] = fat_bytes[k * SS:(k + 1) * SS]
    out = bytearray(header)
    for at in sorted(body):
        out += body[at]
    return bytes(out)


def record(ver, inst, rtype, payload):
    return struct.pack('<HHI', ver | (inst << 4), rtype, len(payload)) + payload


def ppt97(seed, tables_at_end=True, objects=0, package=False):
    rng = random.Random(seed)
    current, stream = ppt97_streams(seed)
    summary = b'\xfe\xff' + bytes(46) + bytes((seed + i) % 256 for i in range(200))
    entries = [(('Current User',), current), (('PowerPoint Document',), stream), (('\x05SummaryInformation',), summary)]
    for k in range(objects):
        storage = ('ObjectPool', '_%010d' % (1200 + k))
        entries += [(storage + ('\x01CompObj',), bytes(rng.randrange(256) for _ in range(90))),
                    (storage + ('\x01Ole',), bytes(20)),
                    (storage + ('\x03ObjInfo',), bytes(6)),
                    (storage + ('\x01Ole10Native',), bytes(rng.randrange(256) for _ in range(4500 + 300 * k)))]
    if package:
        entries.append((('ObjectPool', '_0000001300', '\x01Ole10Native'), ppt97(seed + 10, False)))
    return compound(entries, tables_at_end=tables_at_end)


def ppt97_streams(seed):
    """The "Current User" and "PowerPoint Document" streams of a deck."""
    rng = random.Random(seed)
    words = ['quarterly', 'figures', 'market', 'north', 'revenue', 'growth', 'team', 'plan', 'review', 'launch']
    slides = b''
    for s in range(30 + 5 * seed):
        text = ' '.join(rng.choice(words) for _ in range(36)) + ' slide %d %d' % (s, seed)
        slides += record(0, 0, 0x0F9F, struct.pack('<I', 1))  # TextHeaderAtom
        slides += record(0, 0, 0x0FA8, text.encode('latin-1'))  # TextBytesAtom
    document = record(0xF, 0, 0x03E8, record(0, 0, 0x03E9, bytes(40)) + slides)
    persist_at = len(document)
    persist = record(0, 0, 0x1772, struct.pack('<III', (1 << 20) | 1, 0, 0))
    edit_at = persist_at + len(persist)
    edit = record(0, 0, 0x0FF5, struct.pack('<IHBBIIIIHH', 256, 0, 0, 3, 0, persist_at, 1, 2, 1, 0))
    stream = document + persist + edit
    user = b'korvex'
    current = record(0, 0, 0x0FF6, struct.pack('<IIIHHBBH', 0x14, 0xE391C05F, edit_at, len(user), 0x03F4, 3, 0, 0)
                     + user + struct.pack('<I', 8))
    return current, stream


def pp40(slides=False):
    rng = random.Random(40)
    entries = []
    if slides:
        # Embedded slide objects, ahead of the deck's own streams in the directory: storages that
        # hold decks of their own, each its "Current User" pointing into its own "PowerPoint
        # Document".
        for k in range(2):
            current, stream = ppt97_streams(5 + k)
            storage = 'MBD%08X' % (0x2F1B0 + k)
            entries += [((storage, '\x01CompObj'), bytes(rng.randrange(256) for _ in range(90))),
                        ((storage, 'PowerPoint Document'), stream), ((storage, 'Current User'), current)]
    entries += [(('PP40',), bytes(rng.randrange(256) for _ in range(30000))),
                (('\x05SummaryInformation',), b'\xfe\xff' + bytes(300))]
    for k in range(6):
        storage = 'MBD%08X' % (0x2F1A0 + k)
        entries += [((storage, '\x01CompObj'), bytes(rng.randrange(256) for _ in range(90))),
                    ((storage, '\x01Ole'), bytes(20)),
                    ((storage, '\x03ObjInfo'), bytes(6)),
                    ((storage, '\x01Ole10Native'), bytes(rng.randrange(256) for _ in range(5000 + 700 * k)))]
    return compound(entries, root_name='R', mark_fat=False, empty_links=[(('MBD%08X' % 0x2F1A2,), '')])


WORDS = ['quarterly', 'figures', 'market', 'north', 'revenue', 'growth', 'team', 'plan', 'review', 'launch']


def doc97(seed):
    rng = random.Random(seed)
    paragraphs = [' '.join(rng.choice(WORDS) for _ in range(60)) for _ in range(120 + 20 * seed)]
    first = '\r'.join(paragraphs[:len(paragraphs) // 2]) + '\r'
    second = '\r'.join(paragraphs[len(paragraphs) // 2:]) + '\r'
    fib = bytearray(0x600)
    struct.pack_into('<HHHHHH', fib, 0, 0xA5EC, 0x00C1, 0, 0x0409, 0, 0x0200 | 0x1000)
    struct.pack_into('<H', fib, 32, 14)
    struct.pack_into('<H', fib, 62, 22)
    struct.pack_into('<H', fib, 152, 0x5D)
    text_at = len(fib)
    document = bytes(fib) + first.encode('latin-1')
    document += bytes(-len(document) % 2)
    wide_at = len(document)
    document += second.encode('utf-16-le')
    document += bytes(-len(document) % 512)
    document += bytes(rng.randrange(1, 256) for _ in range(512 * 6))  # formatting pages
    ccp = len(first) + len(second)
    struct.pack_into('<II', fib, 64, len(document), 0)
    struct.pack_into('<I', fib, 76, ccp)
    # The table stream: style sheet and formatting tables before the piece table.
    table = bytes(rng.randrange(1, 256) for _ in range(6000 + 700 * seed))
    fc_clx = len(table)
    cps = struct.pack('<III', 0, len(first), ccp)
    pcds = (struct.pack('<HIH', 0, 0x40000000 | (text_at * 2), 0) + struct.pack('<HIH', 0, wide_at, 0))
    clx = b'\x01' + struct.pack('<h', 6) + bytes(rng.randrange(256) for _ in range(6))
    clx += b'\x02' + struct.pack('<I', len(cps) + len(pcds)) + cps + pcds
    table += clx
    struct.pack_into('<II', fib, 418, fc_clx, len(clx))
    document = bytes(fib) + document[len(fib):]
    summary = b'\xfe\xff' + bytes(46) + bytes((seed + i) % 256 for i in range(200))
    return compound([(('WordDocument',), document), (('1Table',), table), (('\x05SummaryInformation',), summary)])


def biff(rtype, payload):
    return struct.pack('<HH', rtype, len(payload)) + payload


def xls8(seed, biff5=False):
    rng = random.Random(seed)
    bof = lambda kind: biff(0x0809, struct.pack('<HHHH', 0x0500, kind, 0x0DBB, 0x07CC) if biff5 else
                            struct.pack('<HHHHII', 0x0600, kind, 0x0DBB, 0x07CC, 0x41, 6))

    def label(row, col, text):
        flags = b'' if biff5 else b'\x00'
        return biff(0x0204, struct.pack('<HHHH', row, col, 15, len(text)) + flags + text.encode('latin-1'))

    def sheet(rows):
        out = bof(0x0010) + biff(0x0200, struct.pack('<IIHHH', 0, rows, 0, 4, 0))
        for r in range(rows):
            out += label(r, 0, rng.choice(WORDS) + ' %d' % r)
            for c in range(1, 4):
                out += biff(0x0203, struct.pack('<HHHd', r, c, 15, rng.random() * 1000))
        return out + biff(0x000A, b'')

    sheets = [sheet(900 + 150 * seed), sheet(700 + 100 * seed)]
    names = ['Sales', 'Costs']
    globals_ = bof(0x0005) + biff(0x0042, struct.pack('<H', 1252)) + biff(0x003D, bytes(18))
    for k in range(4):
        globals_ += biff(0x0031, struct.pack('<HHHHHBBBB', 200, 0, 0x190, 0, 0, 0, 0, 0, 5) + b'\x05\x00Arial')
    globals_ += b''.join(biff(0x00E0, bytes(20)) for _ in range(16 + 3 * seed))

    def bound(offset, name):
        flags = b'' if biff5 else b'\x00'
        return biff(0x0085, struct.pack('<IBBB', offset, 0, 0, len(name)) + flags + name.encode('latin-1'))

    size = len(globals_) + sum(len(bound(0, n)) for n in names) + len(biff(0x000A, b''))
    offsets = [size, size + len(sheets[0])]
    stream = globals_ + b''.join(bound(o, n) for o, n in zip(offsets, names)) + biff(0x000A, b'') + b''.join(sheets)
    summary = b'\xfe\xff' + bytes(46) + bytes((seed + i) % 256 for i in range(200))
    return compound([(('Book' if biff5 else 'Workbook',), stream), (('\x05SummaryInformation',), summary)])


def ppt95(seed):
    rng = random.Random(seed)
    slides = b''
    for s in range(120 + 30 * seed):
        text = ' '.join(rng.choice(WORDS) for _ in range(40)) + ' slide %d' % s
        slide = record(0, 0, 0x0F9F, struct.pack('<I', 1)) + record(0, 0, 0x0FA8, text.encode('latin-1'))
        slides += record(0xF, 0, 0x03EE, record(0, 0, 0x03EF, bytes(24)) + slide)
    stream = record(0xF, 0, 0x03E8, record(0, 0, 0x03E9, bytes(40)) + slides) + record(0, 0, 0x03EA, b'')
    summary = b'\xfe\xff' + bytes(46) + bytes((seed + i) % 256 for i in range(200))
    return compound([(('PowerPoint Document',), stream), (('\x05SummaryInformation',), summary)], tables_at_end=True)


def main():
    out, kind = sys.argv[1], sys.argv[2]
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    makers = {'doc97': doc97, 'xls8': xls8, 'xls5': lambda seed: xls8(seed, True), 'ppt95': ppt95}
    if kind in makers:
        data = makers[kind](seed)
    else:
        data = (ppt97(seed, kind in ('ppt97', 'ppt97-package'), 6 if kind == 'ppt97-objects' else 0,
                      kind == 'ppt97-package')
                if kind.startswith('ppt97') else pp40(kind == 'pp40-slides'))
    with open(out, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
