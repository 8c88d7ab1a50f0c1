"""Originals for the damage matrix, made with Debian's tools.

Every format is made twice by the same writer: the user's file and another file of the same kind
(the one whose bytes the damage brings in). Their contents never share a unit a judge counts: the
user's words use the letters a-m and the other file's n-z; pictures and recordings come from
different sources. Where a format carries metadata, the user's file is tagged USERMARK and the
other one OTHERMARK, so another file's metadata is found in a result by its bytes.
"""

import os
import random
import shutil
import struct
import subprocess
import tempfile

USER, OTHER = 'user', 'other'
MARK = {USER: 'USERMARK', OTHER: 'OTHERMARK'}
SEED = {USER: 1, OTHER: 2}
LETTERS = {USER: 'abcdefghijklm', OTHER: 'nopqrstuvwxyz'}


class Format:
    def __init__(self, name, ext, family, writer, make, tools=()):
        self.name, self.ext, self.family, self.writer, self.make = name, ext, family, writer, make
        self.tools = tools

    @property
    def key(self):
        return f'{self.name}/{self.writer}'


def run(cmd, timeout=300, **kwargs):
    done = subprocess.run(cmd, timeout=timeout, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **kwargs)
    if done.returncode != 0:
        raise RuntimeError(f'{cmd[0]} exited {done.returncode}: {done.stderr.decode("utf-8", "replace")[-300:]}')


# --- text --------------------------------------------------------------------------------------

def words(role, count):
    rng = random.Random(SEED[role] * 7919)
    letters = LETTERS[role]
    return [''.join(rng.choice(letters) for _ in range(rng.randint(4, 9))) for _ in range(count)]


def paragraphs(role, count=400, per=25):
    w = words(role, count * per)
    return [' '.join(w[i * per:(i + 1) * per]) for i in range(count)]


def soffice(lo_profile, source, target_filter, outdir, timeout=300):
    """Converts `source` with LibreOffice into `outdir`; returns the new file's path."""
    run(['soffice', f'-env:UserInstallation=file://{lo_profile}', '--headless', '--norestore',
         '--convert-to', target_filter, '--outdir', outdir, source], timeout=timeout)
    ext = target_filter.split(':')[0]
    return os.path.join(outdir, os.path.splitext(os.path.basename(source))[0] + '.' + ext)


def with_lo(ext, lo_filter, source_kind):
    """A writer through LibreOffice from a plain source made here (text, CSV or ODF)."""
    def make(path, role, ctx):
        with tempfile.TemporaryDirectory(dir=ctx['tmp']) as tmp:
            src = os.path.join(tmp, 'source.' + source_kind)
            if source_kind == 'txt':
                with open(src, 'w') as f:
                    f.write('\n'.join(paragraphs(role)) + '\n')
            elif source_kind == 'csv':
                write_csv(src, role)
            elif source_kind == 'odp':
                odf_presentation(src, role, ctx)
            out = soffice(ctx['lo_profile'], src, f'{ext}:{lo_filter}' if lo_filter else ext, os.path.join(tmp, 'out'))
            shutil.move(out, path)
    return make


def sheet_rows(role, rows=1500, cols=6):
    w = words(role, rows * cols)
    return [w[r * cols:(r + 1) * cols] for r in range(rows)]


def write_csv(path, role):
    with open(path, 'w') as f:
        for row in sheet_rows(role):
            f.write(','.join(row) + '\n')


def slides(role, count=40, per=60):
    w = words(role, count * per)
    return [(' '.join(w[i * per:i * per + 4]), ' '.join(w[i * per + 4:(i + 1) * per])) for i in range(count)]


def odf_presentation(path, role, ctx=None):
    from odf.opendocument import OpenDocumentPresentation
    from odf.style import MasterPage, PageLayout, PageLayoutProperties
    from odf.draw import Page, Frame, TextBox
    from odf.text import P
    doc = OpenDocumentPresentation()
    layout = PageLayout(name='layout')
    layout.addElement(PageLayoutProperties(margin='0cm', pagewidth='28cm', pageheight='21cm',
                                           printorientation='landscape'))
    doc.automaticstyles.addElement(layout)
    master = MasterPage(name='master', pagelayoutname=layout)
    doc.masterstyles.addElement(master)
    for title, body in slides(role):
        page = Page(masterpagename=master)
        doc.presentation.addElement(page)
        for y, text in (('1cm', title), ('4cm', body)):
            frame = Frame(width='26cm', height='14cm', x='1cm', y=y)
            box = TextBox()
            box.addElement(P(text=text))
            frame.addElement(box)
            page.addElement(frame)
    doc.save(path)


def odf_text(path, role, ctx):
    from odf.opendocument import OpenDocumentText
    from odf.text import P
    doc = OpenDocumentText()
    for p in paragraphs(role):
        doc.text.addElement(P(text=p))
    doc.save(path)


def odf_sheet(path, role, ctx):
    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.table import Table, TableRow, TableCell
    from odf.text import P
    doc = OpenDocumentSpreadsheet()
    table = Table(name='Sheet1')
    for row in sheet_rows(role):
        tr = TableRow()
        for value in row:
            cell = TableCell(valuetype='string')
            cell.addElement(P(text=value))
            tr.addElement(cell)
        table.addElement(tr)
    doc.spreadsheet.addElement(table)
    doc.save(path)


def python_docx(path, role, ctx):
    import docx
    doc = docx.Document()
    doc.core_properties.title = MARK[role]
    for p in paragraphs(role):
        doc.add_paragraph(p)
    doc.save(path)


def python_xlsx(path, role, ctx):
    import openpyxl
    book = openpyxl.Workbook()
    sheet = book.active
    for row in sheet_rows(role):
        sheet.append(row)
    book.properties.title = MARK[role]
    book.save(path)


def ghostscript_pdf(path, role, ctx):
    # A PostScript program of the text, 50 lines a page, made into PDF by Ghostscript.
    lines = []
    for p in paragraphs(role):
        w = p.split()
        lines += [' '.join(w[i:i + 10]) for i in range(0, len(w), 10)]
    ps = ['%!PS', f'[ /Title ({MARK[role]}) /DOCINFO pdfmark', '/Helvetica findfont 10 scalefont setfont']
    for i in range(0, len(lines), 50):
        for j, line in enumerate(lines[i:i + 50]):
            ps.append(f'40 {780 - 14 * j} moveto ({line}) show')
        ps.append('showpage')
    with tempfile.TemporaryDirectory(dir=ctx['tmp']) as tmp:
        src = os.path.join(tmp, 'text.ps')
        with open(src, 'w') as f:
            f.write('\n'.join(ps) + '\n')
        run(['gs', '-q', '-dSAFER', '-dBATCH', '-dNOPAUSE', '-sDEVICE=pdfwrite', f'-sOutputFile={path}', src])


def plain_text(kind):
    def make(path, role, ctx):
        ps = paragraphs(role)
        if kind == 'txt':
            data = '\n'.join(ps) + '\n'
        elif kind == 'xml':
            body = '\n'.join(f'  <para n="{i}">{p}</para>' for i, p in enumerate(ps))
            data = f'<?xml version="1.0" encoding="UTF-8"?>\n<doc title="{MARK[role]}">\n{body}\n</doc>\n'
        else:
            import json
            data = json.dumps({'title': MARK[role], 'paragraphs': ps}, indent=2) + '\n'
        with open(path, 'w', newline='\n') as f:
            f.write(data)
    return make


# --- pictures ----------------------------------------------------------------------------------

def picture(role, size):
    """A gradient under seeded noise: every pixel row differs from every other, in both files."""
    from PIL import Image
    w, h = size
    rng = random.Random(SEED[role])
    noise = Image.frombytes('RGB', size, rng.randbytes(w * h * 3))
    gradient = Image.linear_gradient('L').resize(size).convert('RGB')
    if role == OTHER:
        gradient = gradient.transpose(Image.Transpose.ROTATE_90).resize(size)
    return Image.blend(gradient, noise, 0.25)


def pil_writer(fmt, size, **options):
    def make(path, role, ctx):
        from PIL import Image
        image = picture(role, size)
        if fmt == 'GIF':
            image = image.quantize(colors=256, dither=Image.Dither.NONE)
            image.save(path, 'GIF', comment=MARK[role].encode())
        elif fmt == 'PNG':
            from PIL import PngImagePlugin
            info = PngImagePlugin.PngInfo()
            info.add_text('Title', MARK[role])
            image.save(path, 'PNG', pnginfo=info)
        elif fmt == 'TIFF':
            image.save(path, 'TIFF', description=MARK[role], **options)
        elif fmt == 'JPEG':
            exif = Image.Exif()
            exif[0x010E] = MARK[role]  # ImageDescription
            exif[0x0132] = '2020:01:0%d 10:00:00' % SEED[role]  # DateTime
            image.save(path, 'JPEG', exif=exif.tobytes(), **options)
        else:
            image.save(path, fmt, **options)
    return make


def via_ppm(cmd):
    """A writer that reads the picture as PPM (cjpeg) or an image file (convert, tiffcp, gifsicle)."""
    def make(path, role, ctx):
        with tempfile.TemporaryDirectory(dir=ctx['tmp']) as tmp:
            image = picture(role, ctx['size'])
            src = os.path.join(tmp, 'in.' + ctx['src_ext'])
            if ctx['src_ext'] == 'gif':
                from PIL import Image
                image = image.quantize(colors=256, dither=Image.Dither.NONE)
            image.save(src)
            run([c.format(src=src, out=path, mark=MARK[role]) for c in cmd])
    return make


def dng(path, role, ctx):
    """A 16-bit CFA (RGGB) DNG, laid out as cameras write them: the directory first, then the strips."""
    w, h = 640, 480
    rng = random.Random(SEED[role])
    noise = rng.randbytes(w * h)
    rows = []
    for y in range(h):
        base = (y * 97 + (0 if role == USER else 20000)) & 0xFFFF
        rows.append(b''.join(struct.pack('<H', (base + x * 31 + noise[y * w + x] * 40) & 0xFFFF) for x in range(w)))
    rows_per_strip = 16
    strips = [b''.join(rows[i:i + rows_per_strip]) for i in range(0, h, rows_per_strip)]
    BYTE, ASCII, SHORT, LONG, SRATIONAL, RATIONAL = 1, 2, 3, 4, 10, 5
    make_name = b'Korvex\0'
    model = (MARK[role] + '\0').encode()
    entries = {254: (LONG, [0]), 256: (LONG, [w]), 257: (LONG, [h]), 258: (SHORT, [16]), 259: (SHORT, [1]),
               262: (SHORT, [32803]), 271: (ASCII, make_name), 272: (ASCII, model), 273: (LONG, [0] * len(strips)),
               274: (SHORT, [1]), 277: (SHORT, [1]), 278: (LONG, [rows_per_strip]),
               279: (LONG, [len(s) for s in strips]), 284: (SHORT, [1]),
               33421: (SHORT, [2, 2]), 33422: (BYTE, [0, 1, 1, 2]),
               50706: (BYTE, [1, 4, 0, 0]), 50707: (BYTE, [1, 1, 0, 0]), 50708: (ASCII, b'Korvex Matrix\0'),
               50717: (LONG, [65535]),
               50721: (SRATIONAL, [1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1]),
               50728: (RATIONAL, [1, 1, 1, 1, 1, 1]), 50778: (SHORT, [21])}

    def encoded(kind, values):
        if kind == ASCII:
            return values
        code = {BYTE: 'B', SHORT: 'H', LONG: 'I', RATIONAL: 'I', SRATIONAL: 'i'}[kind]
        return b''.join(struct.pack('<' + code, v) for v in values)

    def count(kind, values):
        return len(values) // 2 if kind in (RATIONAL, SRATIONAL) else len(values)

    tags = sorted(entries)
    at = 8 + 2 + 12 * len(tags) + 4
    placed = {}
    for tag in tags:
        length = len(encoded(*entries[tag]))
        if length > 4:
            placed[tag] = at
            at += length + (length & 1)
    offsets = []
    for s in strips:
        offsets.append(at)
        at += len(s)
    entries[273] = (LONG, offsets)
    out = bytearray(b'II*\0' + struct.pack('<I', 8) + struct.pack('<H', len(tags)))
    extra = bytearray()
    for tag in tags:
        kind, values = entries[tag]
        data = encoded(kind, values)
        out += struct.pack('<HHI', tag, kind, count(kind, values))
        out += struct.pack('<I', placed[tag]) if tag in placed else data.ljust(4, b'\0')
        if tag in placed:
            extra += data + (b'\0' if len(data) & 1 else b'')
    out += struct.pack('<I', 0) + extra
    for s in strips:
        out += s
    with open(path, 'wb') as f:
        f.write(out)


# --- recordings --------------------------------------------------------------------------------

FF = ['ffmpeg', '-nostdin', '-v', 'error', '-y']
EXACT = ['-threads', '1', '-fflags', '+bitexact', '-flags:v', '+bitexact', '-flags:a', '+bitexact', '-map_metadata', '-1']
VIDEO_SOURCE = {USER: 'testsrc2=size=320x240:rate=25:duration=4', OTHER: 'testsrc=size=320x240:rate=25:duration=4'}


def audio_source(role, seconds, rate=44100, layout='stereo'):
    return f'anoisesrc=seed={SEED[role]}:color=pink:amplitude=0.3:r={rate}:d={seconds},aformat=channel_layouts={layout}'


def ffmpeg_video(codec_args, container_args, audio=True):
    def make(path, role, ctx):
        cmd = FF + ['-f', 'lavfi', '-i', VIDEO_SOURCE[role]]
        if audio:
            cmd += ['-f', 'lavfi', '-i', audio_source(role, 4)]
        cmd += EXACT + codec_args + ['-metadata', f'title={MARK[role]}'] + container_args + [path]
        run(cmd)
    return make


def ffmpeg_audio(codec_args, container_args, seconds=20, rate=44100, layout='stereo'):
    def make(path, role, ctx):
        run(FF + ['-f', 'lavfi', '-i', audio_source(role, seconds, rate, layout)] + EXACT + codec_args
            + ['-metadata', f'title={MARK[role]}'] + container_args + [path])
    return make


def wav_then(cmd, seconds=20):
    """A command-line encoder fed a WAV made by FFmpeg."""
    def make(path, role, ctx):
        with tempfile.TemporaryDirectory(dir=ctx['tmp']) as tmp:
            wav = os.path.join(tmp, 'in.wav')
            run(FF + ['-f', 'lavfi', '-i', audio_source(role, seconds)] + EXACT + ['-c:a', 'pcm_s16le', wav])
            run([c.format(src=wav, out=path, mark=MARK[role]) for c in cmd])
    return make


def python_wave(path, role, ctx):
    import wave
    rng = random.Random(SEED[role])
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(16000)
        w.writeframes(rng.randbytes(16000 * 2 * 20))


def mkvmerge_from_mp4(path, role, ctx):
    with tempfile.TemporaryDirectory(dir=ctx['tmp']) as tmp:
        mp4 = os.path.join(tmp, 'in.mp4')
        ffmpeg_video(H264 + AAC, [])(mp4, role, ctx)
        run(['mkvmerge', '-q', '--no-date', '--disable-track-statistics-tags', '--title', MARK[role], '-o', path, mp4])


H264 = ['-c:v', 'libx264', '-preset', 'medium', '-b:v', '900k', '-pix_fmt', 'yuv420p', '-g', '25']
HEVC = ['-c:v', 'libx265', '-b:v', '900k', '-pix_fmt', 'yuv420p', '-x265-params', 'pools=none:frame-threads=1:keyint=25:log-level=error']
AAC = ['-c:a', 'aac', '-b:a', '128k']
MPEG2 = ['-c:v', 'mpeg2video', '-b:v', '1200k', '-g', '12']


def formats():
    lo = with_lo
    f = [
        # documents
        Format('pdf', 'pdf', 'pdf', 'libreoffice', lo('pdf', 'writer_pdf_Export', 'txt'), ('soffice',)),
        Format('pdf', 'pdf', 'pdf', 'ghostscript', ghostscript_pdf, ('gs',)),
        Format('docx', 'docx', 'writer', 'libreoffice', lo('docx', 'MS Word 2007 XML', 'txt'), ('soffice',)),
        Format('docx', 'docx', 'writer', 'python-docx', python_docx),
        Format('doc', 'doc', 'writer', 'libreoffice', lo('doc', 'MS Word 97', 'txt'), ('soffice',)),
        Format('xls', 'xls', 'calc', 'libreoffice', lo('xls', 'MS Excel 97', 'csv'), ('soffice',)),
        Format('ppt', 'ppt', 'impress', 'libreoffice', lo('ppt', 'MS PowerPoint 97', 'odp'), ('soffice',)),
        Format('xlsx', 'xlsx', 'calc', 'libreoffice', lo('xlsx', 'Calc MS Excel 2007 XML', 'csv'), ('soffice',)),
        Format('xlsx', 'xlsx', 'calc', 'openpyxl', python_xlsx),
        Format('pptx', 'pptx', 'impress', 'libreoffice', lo('pptx', 'Impress MS PowerPoint 2007 XML', 'odp'),
               ('soffice',)),
        Format('odt', 'odt', 'writer', 'libreoffice', lo('odt', None, 'txt'), ('soffice',)),
        Format('odt', 'odt', 'writer', 'odfpy', odf_text),
        Format('ods', 'ods', 'calc', 'libreoffice', lo('ods', None, 'csv'), ('soffice',)),
        Format('ods', 'ods', 'calc', 'odfpy', odf_sheet),
        Format('odp', 'odp', 'impress', 'libreoffice', lo('odp', None, 'odp'), ('soffice',)),
        Format('odp', 'odp', 'impress', 'odfpy', lambda p, r, c: odf_presentation(p, r)),
        Format('rtf', 'rtf', 'writer', 'libreoffice', lo('rtf', 'Rich Text Format', 'txt'), ('soffice',)),
        Format('txt', 'txt', 'text', 'python', plain_text('txt')),
        Format('xml', 'xml', 'text', 'python', plain_text('xml')),
        Format('json', 'json', 'text', 'python', plain_text('json')),
        # pictures
        Format('jpeg', 'jpg', 'picture', 'cjpeg', via_ppm(['cjpeg', '-quality', '90',
                                                           '-outfile', '{out}', '{src}'])),
        Format('jpeg', 'jpg', 'picture', 'cjpeg-progressive',
               via_ppm(['cjpeg', '-quality', '90', '-progressive', '-outfile', '{out}', '{src}'])),
        Format('jpeg', 'jpg', 'picture', 'pil', pil_writer('JPEG', (800, 600), quality=90)),
        Format('png', 'png', 'picture', 'pil', pil_writer('PNG', (512, 384))),
        Format('png', 'png', 'picture', 'imagemagick', via_ppm(['convert', '{src}', '-set', 'comment', '{mark}',
                                                                '{out}'])),
        Format('gif', 'gif', 'picture', 'pil', pil_writer('GIF', (640, 480))),
        Format('gif', 'gif', 'picture', 'gifsicle', via_ppm(['gifsicle', '-O2', '--comment', '{mark}', '{src}',
                                                             '-o', '{out}'])),
        Format('bmp', 'bmp', 'picture', 'pil', pil_writer('BMP', (512, 384))),
        Format('bmp', 'bmp', 'picture', 'imagemagick', via_ppm(['convert', '{src}', 'BMP3:{out}'])),
        Format('tiff', 'tif', 'picture', 'pil', pil_writer('TIFF', (512, 384))),
        Format('tiff', 'tif', 'picture', 'tiffcp', via_ppm(['tiffcp', '-c', 'lzw', '{src}', '{out}'])),
        Format('dng', 'dng', 'raw', 'python', dng),
        # recordings
        Format('mp4', 'mp4', 'media', 'ffmpeg', ffmpeg_video(H264 + AAC, ['-f', 'mp4'])),
        Format('mov', 'mov', 'media', 'ffmpeg', ffmpeg_video(H264 + AAC, ['-f', 'mov'])),
        Format('avi', 'avi', 'media', 'ffmpeg', ffmpeg_video(['-c:v', 'mpeg4', '-b:v', '900k', '-c:a', 'libmp3lame',
                                                              '-b:a', '128k'], ['-f', 'avi'])),
        Format('wmv', 'wmv', 'media', 'ffmpeg', ffmpeg_video(['-c:v', 'wmv2', '-b:v', '900k', '-c:a', 'wmav2',
                                                              '-b:a', '128k'], ['-f', 'asf'])),
        Format('mkv', 'mkv', 'media', 'ffmpeg', ffmpeg_video(H264 + AAC, ['-f', 'matroska'])),
        Format('mkv', 'mkv', 'media', 'mkvmerge', mkvmerge_from_mp4),
        Format('webm', 'webm', 'media', 'ffmpeg', ffmpeg_video(['-c:v', 'libvpx', '-b:v', '900k', '-c:a', 'libvorbis',
                                                                '-b:a', '128k'], ['-f', 'webm'])),
        Format('flv', 'flv', 'media', 'ffmpeg', ffmpeg_video(H264 + AAC, ['-f', 'flv'])),
        Format('mxf', 'mxf', 'media', 'ffmpeg', ffmpeg_video(MPEG2 + ['-c:a', 'pcm_s16le', '-ar', '48000'],
                                                             ['-f', 'mxf'])),
        Format('mpg', 'mpg', 'media', 'ffmpeg', ffmpeg_video(MPEG2 + ['-c:a', 'mp2', '-b:a', '192k'], ['-f', 'vob'])),
        Format('ts', 'ts', 'media', 'ffmpeg', ffmpeg_video(H264 + AAC, ['-f', 'mpegts'])),
        Format('h264', 'h264', 'media', 'ffmpeg', ffmpeg_video(H264, ['-f', 'h264'], audio=False)),
        Format('hevc', 'hevc', 'media', 'ffmpeg', ffmpeg_video(HEVC, ['-f', 'hevc'], audio=False)),
        Format('mp3', 'mp3', 'media', 'lame', wav_then(['lame', '--quiet', '-b', '128', '--tt', '{mark}',
                                                         '{src}', '{out}'])),
        Format('mp3', 'mp3', 'media', 'ffmpeg', ffmpeg_audio(['-c:a', 'libmp3lame', '-b:a', '128k'], ['-f', 'mp3'])),
        Format('aac', 'aac', 'media', 'ffmpeg', ffmpeg_audio(AAC, ['-f', 'adts'])),
        Format('flac', 'flac', 'media', 'flac', wav_then(['flac', '--silent', '-T', 'TITLE={mark}', '-o', '{out}',
                                                           '{src}'], seconds=6)),
        Format('flac', 'flac', 'media', 'ffmpeg', ffmpeg_audio(['-c:a', 'flac'], ['-f', 'flac'], seconds=6)),
        Format('ogg', 'ogg', 'media', 'oggenc', wav_then(['oggenc', '-Q', '-b', '128', '-t', '{mark}', '-o', '{out}',
                                                           '{src}'])),
        Format('ogg', 'ogg', 'media', 'ffmpeg', ffmpeg_audio(['-c:a', 'libvorbis', '-b:a', '128k'], ['-f', 'ogg'])),
        Format('wav', 'wav', 'media', 'ffmpeg', ffmpeg_audio(['-c:a', 'pcm_s16le'], ['-f', 'wav'], seconds=6,
                                                             rate=44100, layout='mono')),
        Format('wav', 'wav', 'media', 'python-wave', python_wave),
        Format('m4a', 'm4a', 'media', 'ffmpeg', ffmpeg_audio(AAC, ['-f', 'ipod'])),
        Format('wma', 'wma', 'media', 'ffmpeg', ffmpeg_audio(['-c:a', 'wmav2', '-b:a', '128k'], ['-f', 'asf'])),
    ]
    return f


PICTURE_SOURCES = {'cjpeg': ('ppm', (800, 600)), 'cjpeg-progressive': ('ppm', (800, 600)),
                   'imagemagick': ('png', (512, 384)), 'gifsicle': ('gif', (640, 480)), 'tiffcp': ('tif', (512, 384))}


def make(fmt, role, path, ctx):
    """Makes one original unless it is there already (originals are kept between runs)."""
    if os.path.exists(path):
        return
    local = dict(ctx)
    if fmt.writer in PICTURE_SOURCES and fmt.family == 'picture':
        local['src_ext'], local['size'] = PICTURE_SOURCES[fmt.writer]
    partial = path + '.partial' + os.path.splitext(path)[1]
    fmt.make(partial, role, local)
    os.replace(partial, path)
