#!/usr/bin/python3
"""The damage matrix: every format the program repairs, made by Debian's writers, damaged in
fifteen ways, put through the window's own analysis, quick repair and output check, and judged by
independent tools against the damaged file and what open tools make of it.

    matrix/setup.sh                                  # as root, once: the writers and judges
    matrix/damage_matrix.py --build build -j2 [--formats pdf,jpeg] [--kinds cut33,append]
    matrix/damage_matrix.py --table-only --out docs/damage-matrix.md

Results stay in the work folder (one record per format and kind); a later run redoes only the
cells asked for, and the table is made from every record there.
"""

import argparse
import concurrent.futures
import datetime
import json
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import damage  # noqa: E402
import judges  # noqa: E402
import office  # noqa: E402
import originals  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUCCESS = ('verified', 'verified-with-warnings', 'already-sound', 'unverified')
VERIFIED = ('verified', 'verified-with-warnings', 'already-sound')
LETTER = {'verified': 'V', 'verified-with-warnings': 'W', 'already-sound': 'S', 'unverified': 'U',
          'holds-less': 'L', 'refused': 'R', 'sample-required': 'N', 'cancelled': 'C', 'timeout': 'T', 'crash': 'X'}
REFUSED = ('refused', 'sample-required', 'timeout', 'crash')
CLASSES = [
    ('F', 'verified with another file\'s content'),
    ('S', 'already sound about a damaged file'),
    ('E', 'success without the user\'s content'),
    ('R', 'refused though the damaged file or a peer is readable'),
    ('P', 'verified though it holds less than the damaged file or a peer'),
]


class Context:
    """Per worker thread: its own LibreOffice profile and home (the driver's key and cache)."""

    def __init__(self, work):
        self.work = work
        self.local = threading.local()
        self.lock = threading.Lock()
        self.count = 0
        self.offices = []

    def close(self):
        for reader in self.offices:
            reader.stop()

    def get(self):
        if not hasattr(self.local, 'ctx'):
            with self.lock:
                self.count += 1
                n = self.count
            base = os.path.join(self.work, 'workers', str(n))
            ctx = {'lo_profile': os.path.join(base, 'lo-writer'), 'home': os.path.join(base, 'home'),
                   'tmp': os.path.join(base, 'tmp')}
            for d in ctx.values():
                os.makedirs(d, exist_ok=True)
            # The reader runs all along under a profile of its own; the writers start their own.
            ctx['office'] = office.Office(os.path.join(base, 'lo-reader'), str(n))
            self.offices.append(ctx['office'])
            self.local.ctx = ctx
        return self.local.ctx


def run_driver(driver, damaged, result, ctx, timeout):
    env = {k: v for k, v in os.environ.items() if not k.startswith('XDG_')}
    env.update(HOME=ctx['home'], QT_QPA_PLATFORM='offscreen', LANG='C.UTF-8')
    started = time.monotonic()
    try:
        rc, out, err = judges.tool([driver, damaged, result], timeout=timeout, env=env)
    except OSError as error:
        return {'repair': {'verdict': 'crash', 'error': str(error)}, 'seconds': 0}
    seconds = round(time.monotonic() - started, 1)
    if rc is None:
        return {'repair': {'verdict': 'timeout'}, 'seconds': seconds}
    try:
        report = json.loads(out.decode('utf-8').strip().splitlines()[-1])
    except (ValueError, IndexError):
        return {'repair': {'verdict': 'crash', 'error': f'exit {rc}: {err.decode("utf-8", "replace")[-300:]}'},
                'seconds': seconds}
    report['seconds'] = seconds
    return report


class Originals:
    """The user's file and the other one for each format, made once and measured once."""

    def __init__(self, work, contexts):
        self.work, self.contexts = work, contexts
        self.lock = threading.Lock()
        self.locks = {}
        self.done = {}

    def get(self, fmt):
        with self.lock:
            lock = self.locks.setdefault(fmt.key, threading.Lock())
        with lock:
            if fmt.key not in self.done:
                ctx = self.contexts.get()
                folder = os.path.join(self.work, 'originals', fmt.name + '-' + fmt.writer)
                os.makedirs(folder, exist_ok=True)
                paths = {}
                for role in (originals.USER, originals.OTHER):
                    paths[role] = os.path.join(folder, f'{role}.{fmt.ext}')
                    originals.make(fmt, role, paths[role], ctx)
                measures = {role: judges.judge(fmt, p, ctx) for role, p in paths.items()}
                self.done[fmt.key] = (paths, measures)
            return self.done[fmt.key]


def percent(part, whole):
    return None if not whole else round(100.0 * part / whole, 1)


def run_cell(fmt, kind, args, contexts, made):
    name, _, damage_fn = kind
    paths, measures = made.get(fmt)
    ctx = contexts.get()
    folder = os.path.join(args.work, 'runs', fmt.name + '-' + fmt.writer, name)
    os.makedirs(os.path.join(folder, 'input'), exist_ok=True)
    with open(paths[originals.USER], 'rb') as f:
        data = f.read()
    with open(paths[originals.OTHER], 'rb') as f:
        other = f.read()
    damaged_bytes = damage_fn(data, other)
    record = {'format': fmt.name, 'writer': fmt.writer, 'kind': name, 'originalSize': len(data),
              'damagedSize': len(damaged_bytes)}
    if damaged_bytes == data:
        record['unchanged'] = True
        return record
    # A plain name in a folder of its own: no copies beside it take part.
    damaged = os.path.join(folder, 'input', f'recording.{fmt.ext}' if fmt.family == 'media' else f'file.{fmt.ext}')
    with open(damaged, 'wb') as f:
        f.write(damaged_bytes)
    result = os.path.join(folder, f'result.{fmt.ext}')
    if os.path.exists(result):
        os.remove(result)
    report = run_driver(args.driver, damaged, result, ctx, args.timeout)
    record['driver'] = report
    repair = report.get('repair', {})
    user, foreign_file = measures[originals.USER], measures[originals.OTHER]
    total = sum(user.units.values())
    m_damaged = judges.judge(fmt, damaged, ctx)
    m_result = judges.judge(fmt, repair.get('result'), ctx) if repair.get('result') else None
    best_peer, best_name = None, ''
    for peer_name, peer_path in judges.peers(fmt, damaged, folder):
        m = judges.judge(fmt, peer_path, ctx)
        if best_peer is None or m.kept(user) > best_peer.kept(user):
            best_peer, best_name = m, peer_name
    record.update({
        'verdict': repair.get('verdict', 'crash'),
        'seconds': report.get('seconds'),
        'originalUnits': total,
        'damagedKept': m_damaged.kept(user),
        'damagedValid': m_damaged.valid,
        'peer': best_name,
        'peerKept': best_peer.kept(user) if best_peer else None,
        'resultValid': m_result.valid if m_result else None,
        'resultKept': m_result.kept(user) if m_result else None,
        'resultForeign': m_result.foreign(user, foreign_file) if m_result else None,
    })
    marker_foreign, foreign_kib = False, 0
    if repair.get('result') and os.path.exists(repair['result']):
        with open(repair['result'], 'rb') as f:
            body = f.read()
        marker_foreign = originals.MARK[originals.OTHER].encode() in body and \
            originals.MARK[originals.OTHER].encode() not in data
        foreign_kib = sum(1 for chunk in other_chunks(data, other) if chunk in body)
    record['otherMetadata'] = marker_foreign
    record['otherKiB'] = foreign_kib
    record['classes'] = classify(record)
    for path in (result, damaged):
        if os.path.exists(path) and not args.keep:
            os.remove(path)
    return record


def other_chunks(data, other, size=1024):
    """The other file's aligned KiB chunks that the user's file does not hold anywhere."""
    chunks = set()
    for start in range(0, len(other) - size + 1, size):
        chunk = other[start:start + size]
        if len(set(chunk)) > 4 and chunk not in data:
            chunks.add(chunk)
    return chunks


# More of the other file's bytes than a head or a cluster of it: the file itself came along.
OTHER_FILE_KIB = 16


def classify(r):
    verdict = r['verdict']
    classes = []
    foreign = (r.get('resultForeign') or 0) > 0 or r.get('otherMetadata') or (r.get('otherKiB') or 0) >= OTHER_FILE_KIB
    kept = r.get('resultKept') or 0
    total = r.get('originalUnits') or 0
    if verdict in VERIFIED and foreign:
        classes.append('F')
    if verdict == 'already-sound' and (kept < total or foreign or r.get('resultValid') != 'yes'):
        classes.append('S')
    if verdict in SUCCESS and total and kept == 0:
        classes.append('E')
    readable = max(r.get('damagedKept') or 0, r.get('peerKept') or 0)
    if verdict in REFUSED and readable > 0:
        classes.append('R')
    if verdict in VERIFIED and kept < readable:
        classes.append('P')
    return classes


# --- table -------------------------------------------------------------------------------------

def cell_text(r):
    if r is None:
        return ''
    if r.get('unchanged'):
        return '—'
    text = LETTER.get(r['verdict'], '?')
    kept, total = r.get('resultKept'), r.get('originalUnits')
    if kept is not None:
        share = percent(kept, total) or 0
        # A result that lost a word of ten thousand is not shown as whole.
        text += ' >99.9' if kept < total and share >= 99.95 else f' {share:g}'
    if r['classes']:
        text += ' **' + ''.join(r['classes']) + '**'
    return text


def said(r):
    """The window's reason for a refusal, or its first warning: enough to find the road."""
    repair = r.get('driver', {}).get('repair', {})
    if r['verdict'] in REFUSED:
        # A refused output names what the check found; the error itself only says it failed.
        text = repair.get('validationMessage') or repair.get('error')
    else:
        text = (repair.get('warnings') or [''])[0]
    text = (text or '').replace('|', '/').replace('\n', ' ')
    return text if len(text) <= 70 else text[:69] + '…'


def table(records, main_commit, formats_order):
    kinds = [k[0] for k in damage.KINDS]
    rows = {}
    for r in records:
        rows.setdefault(f"{r['format']}/{r['writer']}", {})[r['kind']] = r
    order = [f.key for f in formats_order if f.key in rows]
    lines = [f'Measured {datetime.date.today().isoformat()} on main {main_commit}.', '']
    counts = {c: 0 for c, _ in CLASSES}
    runs = 0
    verdicts = {}
    for r in records:
        if r.get('unchanged'):
            continue
        runs += 1
        verdicts[r['verdict']] = verdicts.get(r['verdict'], 0) + 1
        for c in r['classes']:
            counts[c] += 1
    lines.append(f'{runs} runs over {len(order)} format writers; verdicts: '
                 + ', '.join(f'{LETTER.get(v, v)} {v} {n}' for v, n in sorted(verdicts.items(), key=lambda x: -x[1]))
                 + '.')
    lines.append('')
    lines.append('The four classes that must stay empty, and results verified though an open tool gets more of the '
                 'damaged file:')
    lines.append('')
    lines.append('| class | runs |')
    lines.append('| --- | --- |')
    for c, text in CLASSES:
        lines.append(f'| **{c}** {text} | {counts[c]} |')
    lines += ['', '### By format and kind', '',
              'Each cell: the verdict the window shows (V verified, W verified with warnings, S already sound, '
              'U unverified recovered data, L holds less than your file, R refused, N quick repair not offered: a '
              'healthy sample asked for, T timeout, X crash), the user\'s '
              'content the result keeps in % of the original as an independent reader counts it, and the bad '
              'classes in bold. — : the damage leaves this file unchanged.', '']
    lines.append('| format/writer | ' + ' | '.join(kinds) + ' |')
    lines.append('| --- ' * (len(kinds) + 1) + '|')
    for key in order:
        lines.append(f'| {key} | ' + ' | '.join(cell_text(rows[key].get(k)) for k in kinds) + ' |')
    lines += ['', '### Every run', '',
              'Content in the units an independent reader counts (words, pixel rows, decoded frames, sensor rows): '
              'kept by the result, shown by the damaged file, and by the best peer; "vs damaged" and "vs peer" are '
              'the result\'s share of those. Foreign: units of the other file in the result (+meta: its metadata; '
              f'+KiB: {OTHER_FILE_KIB} KiB or more of its bytes).',
              '',
              '| format/writer | kind | verdict | valid | kept | damaged | vs damaged | peer | vs peer | foreign '
              '| classes | s | the window said |',
              '| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |']
    for key in order:
        for k in kinds:
            r = rows[key].get(k)
            if r is None or r.get('unchanged'):
                continue
            kept = r.get('resultKept')
            total = r['originalUnits']
            vs_d = percent(kept or 0, r['damagedKept']) if kept is not None else None
            vs_p = percent(kept or 0, r['peerKept']) if kept is not None and r.get('peerKept') is not None else None
            foreign = '' if r.get('resultForeign') is None else str(r['resultForeign'])
            if r.get('otherMetadata'):
                foreign += ' +meta'
            if (r.get('otherKiB') or 0) >= OTHER_FILE_KIB:
                foreign += f" +{r['otherKiB']} KiB"
            peer = f"{r['peerKept']} ({r['peer']})" if r.get('peerKept') is not None else ''
            lines.append(
                f"| {key} | {k} | {r['verdict']} | {r.get('resultValid') or ''} | "
                f"{'' if kept is None else f'{kept}/{total}'} | {r['damagedKept']} ({r['damagedValid']}) | "
                f"{'' if vs_d is None else f'{vs_d:g} %'} | {peer} | {'' if vs_p is None else f'{vs_p:g} %'} | "
                f"{foreign} | {' '.join(r['classes'])} | {r.get('seconds') or ''} | {said(r)} |")
    return '\n'.join(lines) + '\n'


def run_all(fmts, kinds, args, contexts, made):
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as pool:
        for fmt in fmts:
            for kind in kinds:
                jobs[pool.submit(run_cell, fmt, kind, args, contexts, made)] = (fmt, kind)
        for future in concurrent.futures.as_completed(jobs):
            fmt, kind = jobs[future]
            try:
                record = future.result()
            except Exception as error:  # a writer or judge missing: the cell is reported, the rest go on
                print(f'{fmt.key} {kind[0]}: {type(error).__name__}: {error}', file=sys.stderr)
                continue
            folder = os.path.join(args.work, 'runs', fmt.name + '-' + fmt.writer, kind[0])
            with open(os.path.join(folder, 'record.json'), 'w') as f:
                json.dump(record, f, indent=1)
            print(f"{fmt.key:28} {kind[0]:10} {cell_text(record)}", flush=True)


def load_records(work):
    records = []
    base = os.path.join(work, 'runs')
    for root, _, files in os.walk(base):
        if 'record.json' in files:
            with open(os.path.join(root, 'record.json')) as f:
                record = json.load(f)
            # Classed anew from the figures, so that the table follows the rules as they stand.
            if not record.get('unchanged'):
                record['classes'] = classify(record)
            records.append(record)
    return records


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', default=os.path.join(SOURCE, 'build'), help='the configured build folder')
    parser.add_argument('--work', default=None, help='originals, runs and records (default <build>/damage-matrix)')
    parser.add_argument('-j', type=int, default=2, help='runs at once')
    parser.add_argument('--timeout', type=int, default=300, help='seconds one run of the driver may take')
    parser.add_argument('--formats', default='', help='names or name/writer, comma-separated (default: all)')
    parser.add_argument('--kinds', default='', help='kinds of damage, comma-separated (default: all)')
    parser.add_argument('--out', default='', help='also write the table here (markdown)')
    parser.add_argument('--table-only', action='store_true', help='make the table from the records there')
    parser.add_argument('--no-build', action='store_true', help='do not build the driver')
    parser.add_argument('--keep', action='store_true', help='keep damaged files and results')
    args = parser.parse_args()
    args.work = os.path.abspath(args.work or os.path.join(args.build, 'damage-matrix'))
    args.driver = os.path.join(os.path.abspath(args.build), 'matrix', 'matrix_driver')

    wanted = [w for w in args.formats.split(',') if w]
    fmts = [f for f in originals.formats() if not wanted or f.name in wanted or f.key in wanted]
    kinds = [k for k in damage.KINDS if not args.kinds or k[0] in args.kinds.split(',')]
    # The main commit the measured tree stands on (the matrix's own commits change no engine code).
    base = subprocess.run(['git', '-C', SOURCE, 'merge-base', 'HEAD', 'main'], capture_output=True,
                          text=True).stdout.strip()
    main_commit = base[:7]

    if not args.table_only:
        if not args.no_build:
            subprocess.run(['cmake', '--build', args.build, '-j2', '--target', 'matrix_driver'], check=True)
        contexts = Context(args.work)
        made = Originals(args.work, contexts)
        try:
            run_all(fmts, kinds, args, contexts, made)
        finally:
            contexts.close()

    text = table(load_records(args.work), main_commit, originals.formats())
    if args.out:
        # The page's own text above the heading stays; the table below it is replaced.
        heading = '## Last measurement\n'
        prefix = ''
        if os.path.exists(args.out):
            with open(args.out) as f:
                old = f.read()
            if heading in old:
                prefix = old[:old.index(heading) + len(heading)] + '\n'
        with open(args.out, 'w') as f:
            f.write(prefix + text)
    else:
        print(text)


if __name__ == '__main__':
    main()
