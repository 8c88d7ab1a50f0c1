"""Independent judges: what a file holds of the user's content, by tools that are not ours.

A judge turns a file into countable units of content: the words a document reader shows, the
pixel rows a picture decoder gives, the decoded frames of a recording (by their MD5), the rows of a
RAW file's sensor data. It also says whether the file is valid by the format's own checker. Peers
are what open tools make of the damaged file (a remux, a PDF rewrite, a ZIP salvage, a re-save).
"""

import collections
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

TOOL_TIMEOUT = 180


class Measure:
    def __init__(self, valid='no', units=None, note=''):
        self.valid = valid          # 'yes', 'err' (opens with errors) or 'no'
        self.units = units or collections.Counter()
        self.note = note

    def kept(self, original):
        return sum(min(n, self.units[u]) for u, n in original.units.items())

    def foreign(self, original, other):
        return sum(n for u, n in self.units.items() if u in other.units and u not in original.units)


def tool(cmd, timeout=TOOL_TIMEOUT, stdin=None, cwd=None, env=None):
    """Runs a tool in a process group of its own; on timeout the whole group is killed."""
    proc = subprocess.Popen(cmd, stdin=subprocess.PIPE if stdin is not None else subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd, env=env,
                            start_new_session=True)
    try:
        out, err = proc.communicate(stdin, timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, 9)
        proc.communicate()
        return None, b'', b'timeout'
    return proc.returncode, out, err


def words(text):
    return collections.Counter(re.findall(r'[a-z]+', text.lower()))


# --- documents ---------------------------------------------------------------------------------

def pdf(path, ctx):
    rc, _, _ = tool(['qpdf', '--check', path])
    valid = 'yes' if rc == 0 else 'err' if rc == 3 else 'no'
    rc, out, _ = tool(['pdftotext', '-enc', 'UTF-8', path, '-'])
    units = words(out.decode('utf-8', 'replace')) if rc == 0 else collections.Counter()
    if valid == 'no' and units:
        valid = 'err'
    return Measure(valid, units)


OFFICE_FAMILIES = ('writer', 'calc', 'impress')
ZIP_EXTS = {'docx', 'xlsx', 'pptx', 'odt', 'ods', 'odp'}
OLE_EXTS = {'doc', 'xls', 'ppt'}


def libreoffice_text(path, ctx):
    """The text LibreOffice shows of the file; None when it does not open it."""
    with tempfile.TemporaryDirectory(dir=ctx['tmp']) as tmp:
        # A copy under a plain name: LibreOffice takes the kind from the name as well as the bytes.
        src = os.path.join(tmp, 'in' + os.path.splitext(path)[1])
        shutil.copyfile(path, src)
        produced = ctx['office'].convert(src, os.path.join(tmp, 'out'), TOOL_TIMEOUT)
        if produced is None:
            return None
        if produced.endswith('.pdf'):
            rc, out, _ = tool(['pdftotext', '-enc', 'UTF-8', produced, '-'])
            return out.decode('utf-8', 'replace') if rc == 0 else None
        with open(produced, 'rb') as f:
            return f.read().decode('utf-8', 'replace')


def office(path, ctx):
    ext = os.path.splitext(path)[1].lstrip('.').lower()
    structure = True
    if ext in ZIP_EXTS:
        rc, _, _ = tool(['unzip', '-tqq', path])
        structure = rc == 0
    elif ext in OLE_EXTS:
        import olefile
        try:
            structure = olefile.isOleFile(path) and bool(olefile.OleFileIO(path).listdir())
        except Exception:
            structure = False
    else:
        with open(path, 'rb') as f:
            structure = f.read(5) == b'{\\rtf'
    text = libreoffice_text(path, ctx)
    if text is None:
        return Measure('no')
    units = words(text)
    return Measure('yes' if structure and units else 'err' if units else 'no', units)


def text(path, ctx):
    with open(path, 'rb') as f:
        data = f.read()
    try:
        decoded = data.decode('utf-8')
        valid = 'yes'
        if path.endswith('.xml'):
            import xml.etree.ElementTree as ET
            ET.fromstring(data)
        elif path.endswith('.json'):
            json.loads(decoded)
    except Exception:
        decoded = data.decode('utf-8', 'replace')
        valid = 'err'
    units = words(decoded)
    return Measure(valid if units else 'no', units)


# --- pictures and RAW --------------------------------------------------------------------------

def picture(path, ctx):
    # Decoded in a process of its own: a hostile file's decode is bounded by the timeout.
    rc, out, _ = tool([sys.executable, os.path.abspath(__file__), 'picture', path])
    if rc != 0:
        return Measure('no')
    report = json.loads(out)
    return Measure(report['valid'], collections.Counter(report['rows']))


def picture_rows(path):
    from PIL import Image, ImageFile
    Image.MAX_IMAGE_PIXELS = 64 * 1024 * 1024
    valid = 'no'
    try:
        with Image.open(path) as image:
            image.load()
        valid = 'yes'
    except Exception:
        pass
    rows = []
    ImageFile.LOAD_TRUNCATED_IMAGES = True
    try:
        with Image.open(path) as image:
            image = image.convert('RGB')
            w, h = image.size
            data = image.tobytes()
            rows = [hashlib.md5(data[y * w * 3:(y + 1) * w * 3]).hexdigest()[:16] for y in range(h)]
        if valid == 'no' and rows:
            valid = 'err'
    except Exception:
        pass
    return {'valid': valid, 'rows': rows}


def raw(path, ctx):
    rc, out, err = tool(['dcraw', '-D', '-4', '-c', path])
    if rc != 0 or not out.startswith(b'P5'):
        return Measure('no', note=err.decode('utf-8', 'replace').strip()[:80])
    header = out.split(b'\n', 3)
    w, h = (int(v) for v in header[1].split())
    data = header[3]
    row = w * 2
    rows = collections.Counter(hashlib.md5(data[y * row:(y + 1) * row]).hexdigest()[:16] for y in range(h))
    return Measure('err' if err.strip() else 'yes', rows)


# --- recordings --------------------------------------------------------------------------------

def media(path, ctx):
    rc, out, err = tool(['ffmpeg', '-nostdin', '-v', 'error', '-threads', '1', '-i', path,
                         '-map', '0:v?', '-map', '0:a?', '-f', 'framemd5', '-'])
    units = collections.Counter(line.rsplit(b',', 1)[1].strip().decode()
                                for line in out.splitlines() if line and not line.startswith(b'#'))
    if rc is None:
        return Measure('no', units, 'timeout')
    valid = 'yes' if rc == 0 and not err.strip() and units else 'err' if units else 'no'
    return Measure(valid, units)


# --- by family ---------------------------------------------------------------------------------

def judge(fmt, path, ctx):
    if not path or not os.path.exists(path):
        return Measure('no')
    if fmt.family == 'pdf':
        return pdf(path, ctx)
    if fmt.family in OFFICE_FAMILIES:
        return office(path, ctx)
    if fmt.family == 'text':
        return text(path, ctx)
    if fmt.family == 'picture':
        return picture(path, ctx)
    if fmt.family == 'raw':
        return raw(path, ctx)
    return media(path, ctx)


MUXER = {'mp4': 'mp4', 'mov': 'mov', 'avi': 'avi', 'wmv': 'asf', 'wma': 'asf', 'mkv': 'matroska', 'webm': 'webm',
         'flv': 'flv', 'mxf': 'mxf', 'mpg': 'vob', 'ts': 'mpegts', 'h264': 'h264', 'hevc': 'hevc', 'mp3': 'mp3',
         'aac': 'adts', 'flac': 'flac', 'ogg': 'ogg', 'wav': 'wav', 'm4a': 'ipod'}


def peers(fmt, damaged, folder):
    """What open tools make of the damaged file: (name, path) of each output they wrote."""
    made = []

    def keep(name, path, rc):
        if rc is not None and os.path.exists(path) and os.path.getsize(path) > 0:
            made.append((name, path))

    ext = fmt.ext
    if fmt.family == 'pdf':
        out = os.path.join(folder, 'peer-qpdf.pdf')
        rc, _, _ = tool(['qpdf', damaged, out])
        keep('qpdf', out, rc if rc in (0, 3) else None)
        out = os.path.join(folder, 'peer-gs.pdf')
        rc, _, _ = tool(['gs', '-q', '-dSAFER', '-dBATCH', '-dNOPAUSE', '-sDEVICE=pdfwrite', f'-sOutputFile={out}',
                         damaged])
        keep('gs', out, rc)
    elif ext in ZIP_EXTS:
        out = os.path.join(folder, 'peer-zipFF.zip')
        rc, _, _ = tool(['zip', '-FF', damaged, '--out', out], stdin=b'y\n' * 8)
        if os.path.exists(out):
            os.replace(out, os.path.join(folder, 'peer-zipFF.' + ext))
        keep('zip -FF', os.path.join(folder, 'peer-zipFF.' + ext), rc)
    elif fmt.family == 'picture':
        out = os.path.join(folder, 'peer-pil.' + ext)
        rc, _, _ = tool([sys.executable, os.path.abspath(__file__), 'resave', damaged, out])
        keep('PIL', out, rc if rc == 0 else None)
        if ext == 'jpg':
            out = os.path.join(folder, 'peer-djpeg.ppm')
            rc, data, _ = tool(['djpeg', '-outfile', out, damaged])
            keep('djpeg', out, rc)
    elif fmt.family == 'media':
        out = os.path.join(folder, 'peer-remux.' + ext)
        rc, _, _ = tool(['ffmpeg', '-nostdin', '-v', 'error', '-y', '-err_detect', 'ignore_err', '-i', damaged,
                         '-map', '0', '-c', 'copy', '-f', MUXER[ext], out])
        keep('ffmpeg remux', out, rc if os.path.exists(out) else None)
    return made


def resave(source, target):
    from PIL import Image, ImageFile
    ImageFile.LOAD_TRUNCATED_IMAGES = True
    with Image.open(source) as image:
        fmt = image.format
        image.load()
        image.save(target, fmt)


if __name__ == '__main__':
    if sys.argv[1] == 'picture':
        print(json.dumps(picture_rows(sys.argv[2])))
    elif sys.argv[1] == 'resave':
        resave(sys.argv[2], sys.argv[3])
