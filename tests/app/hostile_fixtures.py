#!/usr/bin/env python3
"""Hostile outputs for the validation budget test, made from a few bytes of rules.

comment-docx PATH MIB: a package whose main part starts with an XML comment of MIB mebibytes.
entity-docx PATH COUNT: a package whose main part declares an internal entity and refers to it
COUNT times (a few kilobytes that expand to hundreds of megabytes).
inflation-zip PATH MIB: two entries of MIB mebibytes of zeros each, deflated a mebibyte at a time
with full flushes so that one compressed piece repeats: a few megabytes claiming gigabytes, with
correct CRCs.
repeated-content-pdf PATH COUNT: one page naming one 64 KiB content stream COUNT times, its content
array kept in a compressed object stream (about 1.4 KB for 60 000 names).
shared-content-pdf PATH PAGES: PAGES pages all naming one content stream of 4 MiB.
many-pages-pdf PATH PAGES: PAGES pages sharing one small content stream, all page objects in a
compressed object stream (about 10 bytes a page).
manifest-docx PATH COUNT: a package without its relationships part whose manifest names COUNT parts.
"""
import struct
import sys
import zipfile
import zlib


def comment_docx(path, mebibytes):
    ns = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="xml" ContentType="application/xml"/></Types>')
        z.writestr("_rels/.rels",
                   '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"'
                   ' Target="word/document.xml"/></Relationships>')
        z.writestr("word/document.xml",
                   '<?xml version="1.0"?><!--' + "a" * (mebibytes << 20) + '--><w:document xmlns:w="' + ns
                   + '"><w:body/></w:document>')


def entity_docx(path, count):
    ns = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="xml" ContentType="application/xml"/></Types>')
        z.writestr("_rels/.rels",
                   '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"'
                   ' Target="word/document.xml"/></Relationships>')
        z.writestr("word/document.xml",
                   '<?xml version="1.0"?><!DOCTYPE w:document [<!ENTITY e "' + "x" * 200 + '">]><w:document xmlns:w="'
                   + ns + '"><w:body><w:p><w:r><w:t>' + "&e;" * count + '</w:t></w:r></w:p></w:body></w:document>')


def inflation_zip(path, count):
    chunk = bytes(1 << 20)
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    first = c.compress(chunk) + c.flush(zlib.Z_FULL_FLUSH)
    piece = c.compress(chunk) + c.flush(zlib.Z_FULL_FLUSH)
    last = c.compress(chunk) + c.flush(zlib.Z_FINISH)
    data = first + piece * (count - 2) + last
    assert zlib.decompressobj(-15).decompress(first + piece + piece + last) == bytes(4 << 20)
    crc = 0
    for _ in range(count):
        crc = zlib.crc32(chunk, crc)
    size = count << 20
    out, central = bytearray(), bytearray()
    for name in (b"a.bin", b"b.bin"):
        offset = len(out)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, 0, 0, crc, len(data), size, len(name), 0) + name + data
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 8, 0, 0, crc, len(data), size, len(name),
                               0, 0, 0, 0, 0, offset) + name
    out += central + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 2, 2, len(central), len(out), 0)
    with open(path, "wb") as f:
        f.write(out)


def packed_pdf(path, objects, packed):
    """A PDF 1.5 of `objects` (numbered from 1); those whose numbers are in `packed` go into one
    compressed object stream, and a cross-reference stream lists them all."""
    count = len(objects)
    stream_number, xref_number = count + 1, count + 2
    header, body = [], b""
    for number in sorted(packed):
        header.append(b"%d %d" % (number, len(body)))
        body += objects[number - 1] + b"\n"
    first = b" ".join(header) + b"\n"
    data = zlib.compress(first + body, 9)
    out = bytearray(b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
    entries = {}
    for number in range(1, count + 1):
        if number not in packed:
            entries[number] = (1, len(out), 0)
            out += b"%d 0 obj\n" % number + objects[number - 1] + b"\nendobj\n"
    for index, number in enumerate(sorted(packed)):
        entries[number] = (2, stream_number, index)
    entries[stream_number] = (1, len(out), 0)
    out += (b"%d 0 obj\n<< /Type /ObjStm /N %d /First %d /Filter /FlateDecode /Length %d >>\nstream\n"
            % (stream_number, len(packed), len(first), len(data)) + data + b"\nendstream\nendobj\n")
    entries[xref_number] = (1, len(out), 0)
    rows = struct.pack(">BII", 0, 0, 65535) + b"".join(struct.pack(">BII", *entries[n]) for n in range(1, xref_number + 1))
    rows = zlib.compress(rows, 9)
    out += (b"%d 0 obj\n<< /Type /XRef /Size %d /W [1 4 4] /Root 1 0 R /Filter /FlateDecode /Length %d >>\nstream\n"
            % (xref_number, xref_number + 1, len(rows)) + rows + b"\nendstream\nendobj\nstartxref\n%d\n%%%%EOF\n"
            % entries[xref_number][1])
    with open(path, "wb") as f:
        f.write(out)


def content_stream(size):
    line = b"0 0 m 100 100 l S\n"
    data = zlib.compress(line * (size // len(line)), 9)
    return b"<< /Filter /FlateDecode /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"


def repeated_content_pdf(path, count):
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>",
               b"<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>",
               b"[" + b"5 0 R " * count + b"]",
               content_stream(64 << 10)]
    packed_pdf(path, objects, {1, 2, 3, 4})


def shared_pages_pdf(path, pages, content_size):
    kids = b" ".join(b"%d 0 R" % (4 + i) for i in range(pages))
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [" + kids + b"] /Count %d /MediaBox [0 0 200 200] >>" % pages,
               content_stream(content_size)]
    objects += [b"<< /Type /Page /Parent 2 0 R /Contents 3 0 R >>"] * pages
    packed_pdf(path, objects, set(range(1, len(objects) + 1)) - {3})


def shared_content_pdf(path, pages):
    shared_pages_pdf(path, pages, 4 << 20)


def many_pages_pdf(path, pages):
    shared_pages_pdf(path, pages, 64)


def manifest_docx(path, count):
    overrides = "".join('<Override PartName="/word/part%d.xml" ContentType="application/xml"/>' % i for i in range(count))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="xml" ContentType="application/xml"/>' + overrides + '</Types>')
        z.writestr("word/document.xml",
                   '<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
                   '<w:body><w:p><w:r><w:t>text</w:t></w:r></w:p></w:body></w:document>')


if __name__ == "__main__":
    {"comment-docx": comment_docx, "entity-docx": entity_docx, "inflation-zip": inflation_zip,
     "repeated-content-pdf": repeated_content_pdf, "shared-content-pdf": shared_content_pdf,
     "many-pages-pdf": many_pages_pdf, "manifest-docx": manifest_docx}[sys.argv[1]](sys.argv[2], int(sys.argv[3]))
