// ZIP salvage, rewrite and OOXML restoration, judged by unzip, Python's zipfile and an OPC check.

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "data_repair/consensus.h"
#include "data_repair/output_writer.h"
#include "document/zip_archive.h"
#include "document_test_support.h"

using namespace data_repair;
using namespace doc_test;
using test_support::quote;
using test_support::readAll;
using test_support::run;
using test_support::TempDir;

namespace {

// Builds an archive with Python's zipfile. entries: name -> content given as Python expressions.
// streaming: written through an unseekable file, so every entry carries a data descriptor.
void makeZip(const fs::path& path, const std::string& entriesPython, bool streaming = false)
{
    const auto made = runPython(
        "import sys, zipfile\n"
        "class Pipe:\n"
        "    def __init__(self, f): self.f = f\n"
        "    def write(self, b): return self.f.write(b)\n"
        "    def flush(self): pass\n"
        "raw = open(sys.argv[1], 'wb')\n"
        "target = Pipe(raw) if sys.argv[2] == '1' else raw\n"
        "with zipfile.ZipFile(target, 'w') as z:\n"
        "    for name, data, method in " + entriesPython + ":\n"
        "        z.writestr(zipfile.ZipInfo(name, (2020, 1, 2, 3, 4, 6)) if method is None else name, data,\n"
        "                   compress_type=zipfile.ZIP_DEFLATED if method in (None, 8) else zipfile.ZIP_STORED)\n"
        "raw.close()\n",
        {path.string(), streaming ? "1" : "0"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
}

// The repaired archive holds the original's entries in the same order, each with the same name,
// sizes, CRC, bytes and name-encoding and encryption flags, and unzip finds nothing wrong with it.
void expectSameContents(const fs::path& original, const fs::path& repaired)
{
    const auto check = runPython(
        "import sys, zipfile\n"
        "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
        "assert b.testzip() is None\n"
        "got = [(i.filename, i.file_size, i.CRC, i.flag_bits & 0x801) for i in b.infolist()]\n"
        "want = [(i.filename, i.file_size, i.CRC, i.flag_bits & 0x801) for i in a.infolist()]\n"
        "assert got == want, (got, want)\n"
        "for i in a.infolist(): assert a.read(i) == b.read(i.filename), i.filename\n",
        {original.string(), repaired.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const auto unzip = run("unzip -tqq " + quote(repaired));
    EXPECT_EQ(unzip.exitCode, 0) << unzip.output;
    const auto listed = run("zipinfo -1 " + quote(original));
    const auto relisted = run("zipinfo -1 " + quote(repaired));
    EXPECT_EQ(relisted.exitCode, 0) << relisted.output;
    EXPECT_EQ(relisted.output, listed.output);
}

ByteBuffer cutBeforeCentralDirectory(const ByteBuffer& zip)
{
    const uint64_t cd = findBytes(zip, "PK\x01\x02", 0);
    return ByteBuffer(zip.begin(), zip.begin() + static_cast<std::ptrdiff_t>(cd));
}

// A small Open Packaging check: every part has a content type, every relationship target
// exists, no two part names differ only in case, and the main part has the expected type.
test_support::CommandResult checkOpc(const fs::path& package, const std::string& mainType)
{
    return runPython(
        "import sys, zipfile, posixpath, xml.dom.minidom as m\n"
        "z = zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None\n"
        "names = [n for n in z.namelist() if not n.endswith('/')]\n"
        "assert len({n.lower() for n in names}) == len(names), 'case duplicates'\n"
        "ct = m.parseString(z.read('[Content_Types].xml'))\n"
        "defaults = {d.getAttribute('Extension').lower(): d.getAttribute('ContentType') for d in ct.getElementsByTagName('Default')}\n"
        "overrides = {o.getAttribute('PartName'): o.getAttribute('ContentType') for o in ct.getElementsByTagName('Override')}\n"
        "def typeof(n):\n"
        "    return overrides.get('/' + n) or defaults.get(n.rsplit('.', 1)[-1].lower())\n"
        "for n in names:\n"
        "    if n != '[Content_Types].xml': assert typeof(n), 'untyped ' + n\n"
        "    if n.endswith('.xml') or n.endswith('.rels'): m.parseString(z.read(n))\n"
        "for n in names:\n"
        "    if not n.endswith('.rels'): continue\n"
        "    base = posixpath.dirname(posixpath.dirname(n))\n"
        "    for r in m.parseString(z.read(n)).getElementsByTagName('Relationship'):\n"
        "        if r.getAttribute('TargetMode') == 'External': continue\n"
        "        t = posixpath.normpath(posixpath.join(base, r.getAttribute('Target'))).lstrip('/')\n"
        "        assert t in names, 'missing target ' + t\n"
        "main = m.parseString(z.read('_rels/.rels')).getElementsByTagName('Relationship')[0].getAttribute('Target')\n"
        "assert typeof(main.lstrip('/')) == sys.argv[2], typeof(main.lstrip('/'))\n",
        {package.string(), mainType});
}

const std::string kDocxParts =
    "[('[Content_Types].xml', '<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>', 8),"
    " ('_rels/.rels', '<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
    "</Relationships>', 8),"
    " ('word/document.xml', '<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>Body text</w:t></w:r></w:p></w:body></w:document>', 8),"
    " ('word/_rels/document.xml.rels', '<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"media/image1.png\"/>"
    "</Relationships>', 8),"
    " ('word/styles.xml', '<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>', 8),"
    " ('word/media/image1.png', b'\\x89PNG\\r\\n\\x1a\\n' + bytes(range(256)), 0),"
    " ('docProps/core.xml', '<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\"/>', 8)]";

// The same package without the named parts.
std::string without(const std::string& parts, const std::vector<std::string>& names)
{
    std::string list = "[e for e in " + parts + " if e[0] not in (";
    for (const auto& n : names)
        list += "'" + n + "', ";
    return list + ")]";
}

} // namespace

TEST(ZipWriter, SingleStoredEntryLayout)
{
    RepairResult report;
    const ByteBuffer zip = writeZipArchive({makeStoredZipEntry("a.txt", "abc")}, "zip", report);
    ASSERT_EQ(zip.size(), 111u);
    EXPECT_EQ(readLe32(zip, 14), zipCrc32(reinterpret_cast<const uint8_t*>("abc"), 3));
    EXPECT_EQ(readLe32(zip, 18), 3u);
    EXPECT_EQ(readLe32(zip, 38), 0x02014B50u);
    EXPECT_EQ(readLe16(zip, 89 + 10), 1u);
    EXPECT_EQ(readLe32(zip, 89 + 12), 51u);
    EXPECT_EQ(readLe32(zip, 89 + 16), 38u);
    ASSERT_EQ(report.actions.size(), 1u);
    EXPECT_EQ(report.actions[0].id, "rebuild-zip-directory");
}

TEST(ZipCrc, MatchesZlibForEveryLengthAndAlignment)
{
    // The folded path takes whole 16-byte blocks from 64 bytes on and leaves the rest to zlib:
    // lengths around those limits, at every alignment, against zlib over the same bytes.
    std::mt19937 random(11);
    std::vector<uint8_t> bytes(70000);
    for (auto& byte : bytes)
        byte = static_cast<uint8_t>(random());
    std::vector<uint64_t> lengths;
    for (uint64_t n = 0; n <= 300; ++n)
        lengths.push_back(n);
    for (const uint64_t n : {1023u, 1024u, 4111u, 65536u, 69983u})
        lengths.push_back(n);
    for (const uint64_t n : lengths) {
        for (uint64_t at = 0; at < 16; ++at) {
            const auto expected = static_cast<uint32_t>(::crc32(0L, bytes.data() + at, static_cast<uInt>(n)));
            ASSERT_EQ(zipCrc32(bytes.data() + at, n), expected) << "length " << n << " at " << at;
        }
    }
    const std::vector<uint8_t> ones(4096, 0xFF); // all bits set: no carries hide in the folding
    EXPECT_EQ(zipCrc32(ones.data(), ones.size()), static_cast<uint32_t>(::crc32(0L, ones.data(), 4096)));
}

TEST(ZipRepair, IntactArchiveIsRewrittenWithEveryEntryAndFlagIntact)
{
    REQUIRE_TOOL("unzip");
    TempDir dir;
    const auto input = dir / "photos.zip";
    // A stored entry holding record signatures (a nested archive) must not be cut there.
    makeZip(input, "[('notes.txt', 'hello ' * 500, 8), ('\u6587\u6863/\u62a5\u544a.txt', 'utf-8 name', 8),"
                   " ('nested.bin', b'abc' + b'PK\\x03\\x04' + b'x' * 40 + b'PK\\x01\\x02' + b'PK\\x07\\x08tail', 0),"
                   " ('empty/', b'', 0)]");
    const auto analysis = analyzeFile(input);
    EXPECT_TRUE(analysis.findings.empty()) << describe(analysis);
    EXPECT_DOUBLE_EQ(analysis.confidence, 1.0);
    EXPECT_EQ(analysis.kind, Archive);
    const auto result = repairFile(input);
    ASSERT_TRUE(result.outputWritten) << describe(result);
    EXPECT_EQ(result.output.kind, "repaired-archive");
    EXPECT_DOUBLE_EQ(result.confidence, 0.82);
    expectSameContents(input, result.output.path);
}

TEST(ZipRepair, DataDescriptorEntriesKeepTheirRealCrcAndSizesWithoutCentralDirectory)
{
    REQUIRE_TOOL("unzip");
    TempDir dir;
    const auto original = dir / "stream.zip";
    makeZip(original, "[('a.txt', 'alpha ' * 1000, None), ('b.bin', bytes(range(256)) * 8, 0), ('c.txt', 'PK\\x03\\x04 gamma', None)]",
            true);
    const auto cut = dir.write("stream-cut.zip", cutBeforeCentralDirectory(readAll(original)));
    const auto result = repairFile(cut);
    ASSERT_TRUE(result.outputWritten) << describe(result);
    EXPECT_TRUE(hasFindingStartingWith(result, "ZIP EOCD record is missing"));
    expectSameContents(original, result.output.path);
}

TEST(ZipRepair, EncryptedEntriesStayDecryptable)
{
    REQUIRE_TOOL("unzip");
    TempDir dir;
    // Written here with traditional PKWARE encryption and fixed header bytes: zip(1) draws them at
    // random, so its archive would differ from run to run. unzip judges the result.
    ASSERT_EQ(runPython(R"(import binascii, struct, sys, zlib
def update(key, byte): return binascii.crc32(bytes([byte]), key ^ 0xFFFFFFFF) ^ 0xFFFFFFFF
def encrypt(password, header, data):
    k = [0x12345678, 0x23456789, 0x34567890]
    def feed(c):
        k[0] = update(k[0], c); k[1] = ((k[1] + (k[0] & 0xFF)) * 134775813 + 1) & 0xFFFFFFFF; k[2] = update(k[2], k[1] >> 24)
    for c in password: feed(c)
    out = bytearray()
    for c in header + data:
        t = (k[2] | 2) & 0xFFFF; out.append(c ^ ((t * (t ^ 1)) >> 8) & 0xFF); feed(c)
    return bytes(out)
entries = [(b'secret.txt', b'top secret text ' + b'x' * 200, 8), (b'plain.bin', b'stored', 0)]
body, directory = b'', b''
for n, (name, data, method) in enumerate(entries):
    crc = zlib.crc32(data)
    packed = data if method == 0 else zlib.compress(data, 9)[2:-4]
    sealed = encrypt(b'pw', bytes(range(n * 11 + 1, n * 11 + 12)) + bytes([crc >> 24]), packed)
    fields = struct.pack('<HHHHHIII', 20, 1, method, 0x6000, 0x5021, crc, len(sealed), len(data))
    directory += b'PK\x01\x02' + struct.pack('<H', 20) + fields + struct.pack('<HHHHHII', len(name), 0, 0, 0, 0, 0, len(body)) + name
    body += b'PK\x03\x04' + fields + struct.pack('<HH', len(name), 0) + name + sealed
end = b'PK\x05\x06' + struct.pack('<HHHHIIH', 0, 0, len(entries), len(entries), len(directory), len(body), 0)
open(sys.argv[1], 'wb').write(body + directory + end)
)",
                        {(dir / "locked.zip").string()})
                  .exitCode,
              0);
    const auto cut = dir.write("locked-cut.zip", cutBeforeCentralDirectory(readAll(dir / "locked.zip")));
    const auto result = repairFile(cut);
    ASSERT_TRUE(result.outputWritten) << describe(result);
    EXPECT_TRUE(hasFindingStartingWith(result, "ZIP entry is encrypted and cannot be content-repaired: secret.txt"));
    EXPECT_FALSE(hasFindingStartingWith(result, "ZIP stored entry CRC mismatch"));
    const auto test = run("unzip -tqq -P pw " + quote(result.output.path));
    EXPECT_EQ(test.exitCode, 0) << test.output;
    const auto content = run("unzip -p -P pw " + quote(result.output.path) + " secret.txt");
    EXPECT_EQ(content.output.substr(0, 16), "top secret text ");
}

TEST(ZipRepair, MoreThan65535EntriesAreWrittenAsZip64)
{
    REQUIRE_TOOL("unzip");
    TempDir dir;
    const auto input = dir / "many.zip";
    makeZip(input, "[('f%05d' % i, str(i), 0) for i in range(70000)]");
    const auto result = repairFile(input);
    ASSERT_TRUE(result.outputWritten) << describe(result);
    EXPECT_EQ(findAction(result, "rebuild-zip-directory")->amount, 70000u);
    const auto count = runPython("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                                 "print(len(z.infolist()), z.read('f69999').decode())",
                                 {result.output.path});
    EXPECT_EQ(count.output, "70000 69999\n");
    EXPECT_EQ(run("unzip -tqq " + quote(result.output.path)).exitCode, 0);
}

namespace {

// A reproducible archive written by Python's zipfile: fixed times, seeded contents, stored entries
// of random bytes and deflated entries of text. "small": 700 entries of 1-4 KiB in folders of 64
// (folder entries included); "large": four entries of 100 KiB to 2 MiB; "mixed": small entries
// between large ones; "streamed": the mixed entries through an unseekable file, each with a data
// descriptor and without sizes in its local header.
void makeReproducibleZip(const fs::path& path, const std::string& kind)
{
    const auto made = runPython(
        "import random, sys, zipfile\n"
        "path, kind = sys.argv[1], sys.argv[2]\n"
        "rng = random.Random(31)\n"
        "words = [bytes(rng.choices(b'abcdefghijklmnopqrstuvwxyz', k=rng.randint(2, 9))) for _ in range(400)]\n"
        "def text(n): return b' '.join(rng.choices(words, k=n // 5 + 1))[:n]\n"
        "def small(i): return (text if i % 2 == 0 else rng.randbytes)(rng.randint(1024, 4096))\n"
        "entries = []\n"
        "if kind == 'small':\n"
        "    for i in range(700):\n"
        "        if i % 64 == 0: entries.append(('folder%02d/' % (i // 64), b'', 0))\n"
        "        entries.append(('folder%02d/entry%03d' % (i // 64, i % 64), small(i), 8 if i % 2 == 0 else 0))\n"
        "if kind == 'large':\n"
        "    entries = [('a.bin', rng.randbytes(300 << 10), 0), ('b.txt', text(2 << 20), 8),\n"
        "               ('c.bin', rng.randbytes(1536 << 10), 0), ('d.txt', text(100 << 10), 8)]\n"
        "if kind in ('mixed', 'streamed'):\n"
        "    for i in range(120):\n"
        "        entries.append(('s%03d' % i, small(i), 8 if i % 2 == 0 else 0))\n"
        "        if i % 40 == 0: entries.append(('l%03d' % i, (text if i % 80 == 0 else rng.randbytes)(700 << 10), 8 if i % 80 == 0 else 0))\n"
        "class Pipe:\n"
        "    def __init__(self, f): self.f = f\n"
        "    def write(self, b): return self.f.write(b)\n"
        "    def flush(self): pass\n"
        "raw = open(path, 'wb')\n"
        "with zipfile.ZipFile(Pipe(raw) if kind == 'streamed' else raw, 'w') as z:\n"
        "    for name, data, method in entries:\n"
        "        info = zipfile.ZipInfo(name, (2024, 5, 6, 7, 8, 10))\n"
        "        info.compress_type = zipfile.ZIP_DEFLATED if method == 8 else zipfile.ZIP_STORED\n"
        "        z.writestr(info, data)\n"
        "raw.close()\n",
        {path.string(), kind});
    ASSERT_EQ(made.exitCode, 0) << made.output;
}

} // namespace

TEST(ZipRepair, RewrittenArchivesKeepTheirExactBytes)
{
    REQUIRE_TOOL("unzip");
    TempDir dir;
    // Digests of the repaired archives as this writer makes them: the way the output is
    // written (kernel copies, gathered small pieces, headers taken over from the input) must not
    // change a byte of it.
    struct Case {
        std::string kind;
        bool cut;
        std::string sha256;
    };
    const Case cases[] = {
        {"small", false, "0177aeb7f0690e3e44dc5c50d6b8a1ab82b7c6bcec8dc03ed13dbe9d77c3e5dd"},
        {"small", true, "96b8d2b0fca5b6f720007e2543674f5b2a8bfd63c958198a5a852541af6673e0"},
        {"large", false, "49c2ef286667a40410b854a07c5b13a9c6283379a8ae7733245ca16b8a78fd3e"},
        {"large", true, "3fdbd0b19d3a59e9c3ed26e80490de52f3f492c032067f66307258067aa9e4de"},
        {"mixed", false, "eaeee86e82da011d3ad9bf2766108fb7a6d88375bd215cce6b595fd0caf30f6a"},
        {"mixed", true, "4ffa6d41ebcdc67400d17a97d0ee6057211e578b1601058dd4f714007e069440"},
        {"streamed", true, "4ffa6d41ebcdc67400d17a97d0ee6057211e578b1601058dd4f714007e069440"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + (c.cut ? " cut to 90 %" : ""));
        const fs::path whole = dir / (c.kind + ".zip");
        if (!fs::exists(whole))
            makeReproducibleZip(whole, c.kind);
        fs::path input = whole;
        if (c.cut) {
            const ByteBuffer bytes = readAll(whole);
            input = dir.write(c.kind + "-cut.zip", ByteBuffer(bytes.begin(), bytes.begin() + bytes.size() / 10 * 9));
        }
        const auto result = repairFile(input, Repair, true);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        EXPECT_EQ(sha256HexOfFile(result.output.path), c.sha256);
        ASSERT_EQ(result.artifacts.size(), 1u);
        EXPECT_EQ(readAll(result.artifacts[0].path), readAll(result.output.path));
        // Every entry checks out: the one a cut ended inside is left out, the rest keep the
        // original's CRCs.
        const auto check = runPython("import sys, zipfile\n"
                                     "z, o = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
                                     "for i in z.infolist(): z.read(i); assert i.CRC == o.getinfo(i.filename).CRC, i.filename\n"
                                     "assert (len(z.infolist()) < len(o.infolist())) == (sys.argv[3] == '1')\n",
                                     {result.output.path, whole.string(), c.cut ? "1" : "0"});
        EXPECT_EQ(check.exitCode, 0) << check.output;
        EXPECT_EQ(hasAction(result, "drop-damaged-entries"), c.cut);
        const auto unzip = run("unzip -tqq " + quote(result.output.path));
        EXPECT_EQ(unzip.exitCode, 0) << unzip.output;
        fs::remove(result.output.path);
        fs::remove(result.artifacts[0].path);
    }
}

TEST(ZipWriter, SoundEntriesAreCopiedAsOneStretchOfTheInput)
{
    TempDir dir;
    const auto path = dir / "small.zip";
    makeReproducibleZip(path, "small");
    ByteBuffer zip = readAll(path);
    const uint64_t directory = findBytes(zip, "PK\x01\x02", 0);
    // A stored entry whose header lost its CRC gets a fresh header; the entries around it stay
    // stretches of the input.
    uint64_t damaged = findBytes(zip, "PK\x03\x04", directory / 2);
    while (readLe16(zip, damaged + 8) != 0 || readLe32(zip, damaged + 18) == 0)
        damaged = findBytes(zip, "PK\x03\x04", damaged + 1);
    const uint64_t payload = damaged + 30 + readLe16(zip, damaged + 26);
    std::fill(zip.begin() + static_cast<std::ptrdiff_t>(damaged + 14), zip.begin() + static_cast<std::ptrdiff_t>(damaged + 18), 0);

    for (const bool withDamage : {false, true}) {
        SCOPED_TRACE(withDamage ? "one header rewritten" : "sound");
        const ByteBuffer input = withDamage ? zip : readAll(path);
        RepairResult report;
        OutputPieces pieces(input);
        writeZipArchive(readZipEntries(input, nullptr), "zip", report, pieces);
        const auto at = [&](size_t k) { return static_cast<uint64_t>(pieces.parts().at(k).data() - input.data()); };
        ASSERT_GE(pieces.parts().size(), 2u);
        EXPECT_EQ(at(0), 0u);
        if (!withDamage) {
            EXPECT_EQ(pieces.parts()[0].size(), directory);
            continue;
        }
        EXPECT_EQ(pieces.parts()[0].size(), damaged);
        EXPECT_EQ(pieces.parts()[1].size(), payload - damaged); // the fresh header
        EXPECT_EQ(at(2), payload);
        EXPECT_EQ(at(2) + pieces.parts()[2].size(), directory);
        const auto repaired = dir.write("repaired.zip", pieces.joined());
        EXPECT_EQ(run("unzip -tqq " + quote(repaired)).exitCode, 0);
    }
}

TEST(ZipRepair, DamagedHeadersAndPayloadsAreReportedAndSalvaged)
{
    TempDir dir;
    const auto original = dir / "base.zip";
    makeZip(original, "[('one.txt', 'first entry', 0), ('two.txt', 'second entry ' * 20, 0)]");
    const ByteBuffer zip = readAll(original);

    // Cut in the middle of the second payload.
    const uint64_t second = findBytes(zip, "PK\x03\x04", 1);
    const auto midCut = repairFile(dir.write("mid.zip", ByteBuffer(zip.begin(), zip.begin() + second + 60)));
    ASSERT_TRUE(midCut.outputWritten) << describe(midCut);
    EXPECT_TRUE(hasFindingStartingWith(midCut, "ZIP entry declared size crossed") || hasFindingStartingWith(midCut, "ZIP entry payload is truncated: two.txt"))
        << describe(midCut);
    const auto listing = runPython("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nprint(z.read('one.txt').decode())",
                                   {midCut.output.path});
    EXPECT_EQ(listing.output, "first entry\n");

    // Only cut headers: name length 0, then a signature within the last bytes.
    ByteBuffer headers = bytes(std::string("PK\x03\x04", 4) + std::string(26, '\0') + "junk" + std::string("PK\x03\x04", 4) + "xx");
    const auto none = repairFile(dir.write("headers.zip", headers));
    EXPECT_EQ(none.status.code, 44);
    EXPECT_TRUE(hasFindingStartingWith(none, "ZIP local file header is truncated"));
    EXPECT_TRUE(hasFindingStartingWith(none, "no recoverable ZIP entries were found"));

    const auto notZip = analyzeFile(dir.write("plain.zip", std::string("nothing")));
    EXPECT_EQ(notZip.status.code, 43);
}

TEST(ZipRepair, LongStoredEntriesCheckedAsideKeepTheirFindingsInOrder)
{
    // Stored entries from 16 KiB on are checked beside the walk, an entry longer than 4 MiB in
    // several pieces. The findings come in the walk's order all the same, and a sound entry of
    // many pieces is not taken for a damaged one. A wrong CRC in a header is found; where the
    // central directory vouches for the data, the CRC is mended, and where nothing does, the entry
    // is left out. The first entry holds an end-record signature:
    // cut before its directory, the archive has no end record whatever its data holds.
    TempDir dir;
    const auto original = dir / "mixed.zip";
    makeZip(original, "[('a.bin', b'PK\\x05\\x06' + bytes(range(256)) * 256, 0),"
                      " ('b.bin', __import__('random').Random(5).randbytes(9 << 20), 0),"
                      " ('c.txt', 'third ' * 100, 8), ('d.bin', bytes(20 << 10), 0), ('e.txt', 'small', 0)]");
    for (const bool cut : {false, true}) {
        ByteBuffer zip = readAll(original);
        if (cut)
            zip = cutBeforeCentralDirectory(zip);
        const auto header = [&](const std::string& name) {
            for (uint64_t at = findBytes(zip, "PK\x03\x04", 0); at != npos; at = findBytes(zip, "PK\x03\x04", at + 1)) {
                if (std::string(zip.begin() + static_cast<std::ptrdiff_t>(at + 30),
                                zip.begin() + static_cast<std::ptrdiff_t>(at + 30 + readLe16(zip, at + 26))) == name)
                    return at;
            }
            ADD_FAILURE() << name;
            return uint64_t{0};
        };
        zip[header("a.bin") + 14] ^= 0x55;               // CRC
        zip[header("c.txt") + 8] = 99;                   // compression method nobody knows
        zip[header("d.bin") + 17] ^= 0x01;               // CRC
        const auto input = dir.write(cut ? "damaged-cut.zip" : "damaged.zip", zip);

        std::vector<std::string> expected = {
            "ZIP stored entry CRC mismatch: a.bin",
            "ZIP entry uses an uncommon compression method preserved as-is: c.txt",
            "ZIP stored entry CRC mismatch: d.bin",
        };
        if (cut)
            expected.push_back("ZIP EOCD record is missing");
        for (const bool repair : {false, true}) {
            SCOPED_TRACE(std::string(repair ? "repair" : "analysis") + (cut ? " without directory" : ""));
            const auto result = repair ? repairFile(input) : analyzeFile(input);
            std::vector<std::string> messages;
            for (const auto& finding : result.findings) {
                messages.push_back(finding.message);
                if (finding.category == ChecksumMismatch) {
                    EXPECT_EQ(finding.repairable, !cut) << finding.message;
                }
            }
            EXPECT_EQ(messages, expected);
            if (!repair)
                continue;
            ASSERT_TRUE(result.outputWritten) << describe(result);
            // Python's zipfile checks each entry's CRC as it reads it. Where the central directory
            // vouched for the data the CRC is mended; where nothing did, the entry is left out.
            const auto check = runPython("import sys, zipfile\n"
                                         "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
                                         "names = b.namelist()\n"
                                         "for n in ('a.bin', 'b.bin', 'd.bin', 'e.txt'):\n"
                                         "    bad = sys.argv[3] == '1' and n in ('a.bin', 'd.bin')\n"
                                         "    assert (n in names) != bad, n\n"
                                         "    if not bad: assert b.read(n) == a.read(n), n\n",
                                         {original.string(), result.output.path, cut ? "1" : "0"});
            EXPECT_EQ(check.exitCode, 0) << check.output;
            EXPECT_EQ(hasAction(result, "drop-damaged-entries"), cut);
        }
    }
}

TEST(ZipRepair, HostileDescriptorRunsStayLinear)
{
    // 31-byte headers with the descriptor bit and nothing else: every entry's boundary search
    // used to run over the rest of the file.
    ByteBuffer hostile;
    const std::string header = std::string("PK\x03\x04\x14\x00\x08\x00\x00\x00", 10) + std::string(16, '\0') +
                               std::string("\x01\x00\x00\x00", 4) + "n";
    while (hostile.size() < 6 * 1024 * 1024)
        appendString(hostile, header);
    RepairResult report;
    const auto entries = readZipEntries(hostile, nullptr);
    EXPECT_EQ(entries.size(), hostile.size() / header.size());
}

TEST(OoxmlRestore, ContentTypesAreBuiltFromThePartsPresent)
{
    TempDir dir;
    struct Case {
        std::string name;
        std::string parts;
        std::string mainType;
        std::vector<std::string> actions;
    };
    const std::string docxMain = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
    const std::vector<Case> cases = {
        {"report.docx", without(kDocxParts, {"[Content_Types].xml"}), docxMain, {"restore-content-types"}},
        {"macro.docm", without(kDocxParts, {"[Content_Types].xml"}), "application/vnd.ms-word.document.macroEnabled.main+xml",
         {"restore-content-types"}},
        {"lost.docx", without(kDocxParts, {"[Content_Types].xml", "_rels/.rels", "word/document.xml"}), docxMain,
         {"restore-content-types", "restore-relationships", "restore-word-root"}},
        {"book.xlsx", "[('xl/styles.xml', '<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>', 8),"
                      " ('xl/media/image1.png', b'\\x89PNG\\r\\n\\x1a\\n' + bytes(range(256)), 0)]",
         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
         {"restore-content-types", "restore-relationships", "restore-excel-workbook", "restore-excel-relationships",
          "restore-excel-sheet"}},
        {"show.pptx",
         "[('ppt/slides/slide1.xml', '<p:sld xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree/></p:cSld></p:sld>', 8)]",
         "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml",
         {"restore-content-types", "restore-relationships", "restore-ppt-presentation", "restore-ppt-relationships"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto input = dir / c.name;
        makeZip(input, c.parts);
        const auto result = repairFile(input);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        std::vector<std::string> restored;
        for (const auto& a : result.actions) {
            if (a.id.rfind("restore-", 0) == 0)
                restored.push_back(a.id);
        }
        EXPECT_EQ(restored, c.actions);
        const auto opc = checkOpc(result.output.path, c.mainType);
        EXPECT_EQ(opc.exitCode, 0) << opc.output;
        EXPECT_EQ(result.output.kind, "repaired-document");
    }
}

TEST(OoxmlRestore, MinimalPartsKeepTheirExactTextAndPresentationsAreComplete)
{
    std::vector<ZipEntry> entries;
    RepairResult report;
    restoreOoxmlParts(entries, "docx", report);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "[Content_Types].xml");
    EXPECT_EQ(text(entries[0].payload),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "content-types\"><Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
              "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/"
              "word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document."
              "main+xml\"/></Types>");
    EXPECT_EQ(entries[2].crc32, zipCrc32(entries[2].payload.data(), entries[2].payload.size()));
    EXPECT_EQ(entries[2].dosDate, 0u);

    std::vector<ZipEntry> show;
    restoreOoxmlParts(show, "ppsx", report);
    std::string presentation, slide;
    for (const auto& e : show) {
        if (e.name == "ppt/presentation.xml")
            presentation = text(e.payload);
        if (e.name == "ppt/slides/slide1.xml")
            slide = text(e.payload);
    }
    EXPECT_NE(presentation.find("<p:notesSz cx=\"6858000\" cy=\"9144000\"/>"), std::string::npos);
    EXPECT_NE(slide.find("<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                         "<p:grpSpPr/></p:spTree>"),
              std::string::npos);

    std::vector<ZipEntry> other;
    restoreOoxmlParts(other, "odt", report);
    EXPECT_TRUE(other.empty());
}

TEST(ZipRepair, FamiliesModesAndLegacyExtensions)
{
    TempDir dir;
    const auto legacy = dir / "old.doc";
    makeZip(legacy, "[('readme.txt', 'not a word body', 8)]");
    const auto analysis = analyzeFile(legacy);
    ASSERT_EQ(analysis.findings.size(), 1u) << describe(analysis);
    EXPECT_EQ(analysis.findings[0].message, "OOXML core part is missing: word/document.xml");
    const auto repaired = repairFile(legacy);
    EXPECT_EQ(fs::path(repaired.output.path).extension(), ".doc");

    const auto odt = dir / "text.odt";
    makeZip(odt, "[('content.xml', '<x/>', 8)]");
    const auto odtResult = repairFile(odt, Extract, true);
    EXPECT_FALSE(odtResult.outputWritten);
    EXPECT_TRUE(odtResult.previewWritten);
    EXPECT_EQ(odtResult.artifacts[0].kind, "document-preview");
    for (const auto& a : odtResult.actions)
        EXPECT_EQ(a.id, "rebuild-zip-directory");
}

namespace {

// A sound package written by tests/engine/document/zip_packages.py (see there for the forms).
void makePackage(const fs::path& path, const std::string& kind, const std::string& form)
{
    const auto made = run(python() + " " + quote(fs::path(KORVEX_SOURCE_DIR) / "tests/engine/document/zip_packages.py") +
                          " " + quote(path) + " " + kind + " " + form);
    ASSERT_EQ(made.exitCode, 0) << made.output;
}

std::vector<std::string> findingMessages(const RepairResult& result)
{
    std::vector<std::string> messages;
    for (const auto& finding : result.findings)
        messages.push_back(finding.message);
    return messages;
}

} // namespace

TEST(ZipRepair, SoundPackagesAreReportedSoundAndKeepEveryEntry)
{
    // Office packages as word processors, spreadsheet streamers and Python write them: sizes and
    // CRCs in the local headers, or in data descriptors of every form. None is damaged, so the
    // analysis finds nothing and the rewritten package has the same entries, sizes and CRCs.
    // Without its central directory the descriptors alone must tell the same.
    REQUIRE_TOOL("unzip");
    REQUIRE_TOOL("zipinfo");
    TempDir dir;
    for (const std::string kind : {"docx", "xlsx", "odt"}) {
        for (const std::string form : {"plain", "sig32", "forced64", "nosig32", "sig64", "nosig64"}) {
            SCOPED_TRACE(kind + " written " + form);
            const auto original = dir / (form + "." + kind);
            makePackage(original, kind, form);
            const auto analysis = analyzeFile(original);
            EXPECT_EQ(findingMessages(analysis), std::vector<std::string>{}) << describe(analysis);
            EXPECT_DOUBLE_EQ(analysis.confidence, 1.0);
            const auto result = repairFile(original);
            ASSERT_TRUE(result.outputWritten) << describe(result);
            EXPECT_EQ(findingMessages(result), std::vector<std::string>{});
            expectSameContents(original, result.output.path);
            if (form == "plain")
                continue;

            // Where the end record says the directory starts: the picture holds its signature too.
            const ByteBuffer whole = readAll(original);
            const uint64_t directory = readLe32(whole, rfindBytes(whole, "PK\x05\x06") + 16);
            const auto cut = dir.write(form + "-cut." + kind,
                                       ByteBuffer(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(directory)));
            const auto salvaged = repairFile(cut);
            ASSERT_TRUE(salvaged.outputWritten) << describe(salvaged);
            EXPECT_EQ(findingMessages(salvaged), std::vector<std::string>{"ZIP EOCD record is missing"});
            expectSameContents(original, salvaged.output.path);
        }
    }
    // The packages the other tests build, written on a file and through a pipe.
    for (const bool streaming : {false, true}) {
        SCOPED_TRACE(streaming ? "docx through a pipe" : "docx");
        const auto original = dir / (streaming ? "streamed.docx" : "report.docx");
        makeZip(original, kDocxParts, streaming);
        const auto analysis = analyzeFile(original);
        EXPECT_EQ(findingMessages(analysis), std::vector<std::string>{}) << describe(analysis);
        const auto result = repairFile(original);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        expectSameContents(original, result.output.path);
    }
    for (const std::string kind : {"small", "large", "mixed", "streamed"}) {
        SCOPED_TRACE(kind);
        const auto original = dir / (kind + ".zip");
        makeReproducibleZip(original, kind);
        const auto analysis = analyzeFile(original);
        EXPECT_EQ(findingMessages(analysis), std::vector<std::string>{}) << describe(analysis);
        const auto result = repairFile(original);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        expectSameContents(original, result.output.path);
    }
}

TEST(ZipRepair, StoredEntriesWhoseDataFailsItsCrcAreLeftOutAndListed)
{
    // 4 KiB inserted inside a long stored entry (checked beside the walk) and 100 bytes
    // overwritten inside a short one (checked on the way): no record vouches for the data, so
    // neither can be written as it stands. Both are left out and named; the entries around them
    // stay sound.
    REQUIRE_TOOL("unzip");
    TempDir dir;
    const auto original = dir / "stored.zip";
    makeZip(original, "[('before.txt', 'first ' * 300, 8), ('big.bin', __import__('random').Random(9).randbytes(2 << 20), 0),"
                      " ('small.bin', bytes(range(256)) * 32, 0), ('after.txt', 'last ' * 300, 8)]");
    ByteBuffer zip = readAll(original);
    const auto payload = [&](const std::string& name) {
        for (uint64_t at = findBytes(zip, "PK\x03\x04", 0); at != npos; at = findBytes(zip, "PK\x03\x04", at + 1)) {
            const uint64_t length = readLe16(zip, at + 26);
            if (text(ByteBuffer(zip.begin() + static_cast<std::ptrdiff_t>(at + 30),
                                zip.begin() + static_cast<std::ptrdiff_t>(at + 30 + length))) == name)
                return at + 30 + length + readLe16(zip, at + 28);
        }
        ADD_FAILURE() << name;
        return uint64_t{0};
    };
    const uint64_t small = payload("small.bin");
    std::fill(zip.begin() + static_cast<std::ptrdiff_t>(small + 4000), zip.begin() + static_cast<std::ptrdiff_t>(small + 4100), 0x5A);
    const uint64_t big = payload("big.bin");
    zip.insert(zip.begin() + static_cast<std::ptrdiff_t>(big + (1 << 20)), 4096, 0xA5);
    const auto input = dir.write("damaged.zip", zip);

    const auto result = repairFile(input);
    ASSERT_TRUE(result.outputWritten) << describe(result);
    std::vector<std::string> mismatches;
    for (const auto& finding : result.findings) {
        if (finding.category == ChecksumMismatch) {
            mismatches.push_back(finding.message);
            EXPECT_FALSE(finding.repairable) << finding.message;
        }
    }
    EXPECT_EQ(mismatches, (std::vector<std::string>{"ZIP stored entry CRC mismatch: big.bin",
                                                    "ZIP stored entry CRC mismatch: small.bin"}));
    ASSERT_EQ(result.notes.size(), 1u) << describe(result);
    EXPECT_EQ(result.notes[0], "damaged ZIP entries were left out, their content is lost: big.bin, small.bin");
    EXPECT_TRUE(hasAction(result, "drop-damaged-entries"));

    const auto check = runPython("import sys, zipfile\n"
                                 "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
                                 "assert b.namelist() == ['before.txt', 'after.txt'], b.namelist()\n"
                                 "for n in ('before.txt', 'after.txt'): assert a.read(n) == b.read(n), n\n",
                                 {original.string(), result.output.path});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const auto unzip = run("unzip -tqq " + quote(result.output.path));
    EXPECT_EQ(unzip.exitCode, 0) << unzip.output;
}

TEST(ZipRepair, BytesBeforeThePackageAreReportedWithTheirLength)
{
    // A spreadsheet behind 137 bytes of something else: unzip calls them extra bytes; the analysis
    // names them, and the rewritten package starts with its first entry, every entry intact. The
    // central directory still counts from where the package started.
    REQUIRE_TOOL("unzip");
    TempDir dir;
    for (const std::string form : {"plain", "sig64"}) {
        SCOPED_TRACE(form);
        const auto original = dir / (form + ".xlsx");
        makePackage(original, "xlsx", form);
        ByteBuffer zip = readAll(original);
        zip.insert(zip.begin(), 137, 0x20);
        const auto input = dir.write(form + "-behind.xlsx", zip);
        const auto unzip = run("unzip -tq " + quote(input));
        EXPECT_NE(unzip.output.find("137 extra bytes"), std::string::npos) << unzip.output;

        const auto analysis = analyzeFile(input);
        ASSERT_EQ(analysis.findings.size(), 1u) << describe(analysis);
        EXPECT_EQ(analysis.findings[0].message, "garbage bytes before ZIP local file header");
        EXPECT_EQ(analysis.findings[0].offset, 0u);
        EXPECT_EQ(analysis.findings[0].length, 137u);
        EXPECT_LT(analysis.confidence, 1.0);

        const auto result = repairFile(input);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        ASSERT_TRUE(hasAction(result, "trim-prefix"));
        EXPECT_EQ(findAction(result, "trim-prefix")->amount, 137u);
        expectSameContents(original, result.output.path);
        const auto clean = run("unzip -tq " + quote(result.output.path));
        EXPECT_EQ(clean.output.find("extra bytes"), std::string::npos) << clean.output;
    }
}

namespace {

// What unzip -t and Python's testzip() say about an archive: empty when both pass.
std::string archiveComplaints(const fs::path& archive)
{
    const auto unzip = run("unzip -tqq " + quote(archive));
    const auto testzip = runPython("import sys, zipfile\n"
                                   "bad = zipfile.ZipFile(sys.argv[1]).testzip()\n"
                                   "assert bad is None, bad\n",
                                   {archive.string()});
    std::string complaints;
    if (unzip.exitCode != 0)
        complaints += "unzip: " + unzip.output;
    if (testzip.exitCode != 0)
        complaints += "testzip: " + testzip.output;
    return complaints;
}

// Where the given entry's data starts in a package: after its local header.
uint64_t entryData(const ByteBuffer& zip, const std::string& name)
{
    for (uint64_t p = findBytes(zip, "PK\x03\x04", 0); p != npos; p = findBytes(zip, "PK\x03\x04", p + 4)) {
        const uint64_t nameLength = readLe16(zip, p + 26);
        if (std::string(zip.begin() + static_cast<std::ptrdiff_t>(p + 30),
                        zip.begin() + static_cast<std::ptrdiff_t>(p + 30 + nameLength)) == name)
            return p + 30 + nameLength + readLe16(zip, p + 28);
    }
    return npos;
}

} // namespace

TEST(ZipRepair, CutPackagesNeverKeepAnEntryThatFailsItsCrc)
{
    // Packages cut at half or nine tenths: the entry the cut runs through cannot be written as
    // it stands. It is left out and named; a part the package needs is restored where a minimal
    // one can stand in, else the repair fails and writes nothing.
    REQUIRE_TOOL("unzip");
    TempDir dir;
    for (const std::string kind : {"docx", "xlsx", "pptx", "odt"}) {
        const auto sound = dir / ("sound." + kind);
        makePackage(sound, kind, "plain");
        const ByteBuffer whole = readAll(sound);
        for (const int percent : {50, 90}) {
            SCOPED_TRACE(kind + " cut at " + std::to_string(percent) + "%");
            const ByteBuffer cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * percent / 100));
            const auto input = dir.write("cut" + std::to_string(percent) + "." + kind, cut);
            const auto result = repairFile(input);
            if (!result.status.ok) {
                EXPECT_FALSE(result.outputWritten);
                EXPECT_EQ(result.status.code, 44) << describe(result);
                continue;
            }
            ASSERT_TRUE(result.outputWritten) << describe(result);
            EXPECT_EQ(archiveComplaints(result.output.path), "") << describe(result);
            if (hasAction(result, "drop-damaged-entries")) {
                bool named = false;
                for (const auto& note : result.notes)
                    named = named || note.rfind("damaged ZIP entries were left out", 0) == 0;
                EXPECT_TRUE(named) << describe(result);
            }
            fs::remove(result.output.path);
        }
    }
}

TEST(ZipRepair, ZeroedDeflatedDataIsNamedByTheAnalysis)
{
    REQUIRE_TOOL("unzip");
    TempDir dir;
    const auto sound = dir / "sound.docx";
    makePackage(sound, "docx", "plain");
    ByteBuffer damaged = readAll(sound);
    const uint64_t data = entryData(damaged, "word/document.xml");
    ASSERT_NE(data, npos);
    std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(data + 1000),
              damaged.begin() + static_cast<std::ptrdiff_t>(data + 1300), 0);
    const auto input = dir.write("zeroed.docx", damaged);
    ASSERT_NE(archiveComplaints(input), "") << "the fixture must be damaged for unzip";

    const auto analysis = analyzeFile(input);
    EXPECT_TRUE(hasFindingStartingWith(analysis, "ZIP entry data does not inflate to its recorded CRC: word/document.xml"))
        << describe(analysis);

    // The body is one paragraph of one run, cut by the damage: what inflates before it closes no
    // text, and a body of empty elements would be no repair of it. No empty stand-in replaces it
    // either: the repair fails and names the part.
    const auto repaired = repairFile(input);
    EXPECT_FALSE(repaired.status.ok) << describe(repaired);
    EXPECT_FALSE(repaired.outputWritten);
    EXPECT_EQ(repaired.status.message, "the document body is damaged and cannot be recovered: word/document.xml");
    EXPECT_FALSE(hasAction(repaired, "restore-word-root")) << describe(repaired);

    // A sound package gives no such finding.
    EXPECT_FALSE(hasFindingStartingWith(analyzeFile(sound), "ZIP entry data does not inflate"));
}

namespace {

// A document whose main part holds `count` numbered paragraphs (or rows), each of its own words,
// written deflated by Python's zipfile. kind: docx, xlsx, pptx or odt.
// A workbook's text cells hold their text inline, or with `shared` name it in xl/sharedStrings.xml.
void makeLongDocument(const fs::path& path, const std::string& kind, int count, bool stored = false, bool shared = false)
{
    const auto made = runPython(
        "import random, sys, zipfile\n"
        "path, kind, count = sys.argv[1], sys.argv[2], int(sys.argv[3])\n"
        "rng = random.Random(11)\n"
        "vocab = ['alpha', 'beta', 'gamma', 'delta', 'sigma', 'omega', 'kappa', 'lambda', 'theta', 'zeta']\n"
        "def words(i): return 'item %d ' % i + ' '.join(rng.choice(vocab) for _ in range(rng.randint(8, 20)))\n"
        "REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
        "def rels(t, target): return ('<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">'\n"
        "    '<Relationship Id=\"rId1\" Type=\"%s/%s\" Target=\"%s\"/></Relationships>' % (REL, t, target))\n"
        "def types(parts): return ('<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">'\n"
        "    '<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>'\n"
        "    + ''.join('<Override PartName=\"/%s\" ContentType=\"application/vnd.openxmlformats-officedocument.%s\"/>' % p for p in parts) + '</Types>')\n"
        "W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'\n"
        "S = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'\n"
        "P = 'http://schemas.openxmlformats.org/presentationml/2006/main'\n"
        "A = 'http://schemas.openxmlformats.org/drawingml/2006/main'\n"
        "if kind == 'docx':\n"
        "    body = ''.join('<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:t xml:space=\"preserve\">%s</w:t></w:r></w:p>' % words(i) for i in range(count))\n"
        "    parts = [('[Content_Types].xml', types([('word/document.xml', 'wordprocessingml.document.main+xml')])),\n"
        "             ('_rels/.rels', rels('officeDocument', 'word/document.xml')),\n"
        "             ('word/document.xml', '<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document xmlns:w=\"%s\"><w:body>%s<w:sectPr/></w:body></w:document>' % (W, body))]\n"
        "elif kind == 'xlsx' and sys.argv[5] == '1':\n"
        "    strings = [words(i) for i in range(count)]\n"
        "    rows = ''.join('<row r=\"%d\"><c r=\"A%d\"><v>%d</v></c><c r=\"B%d\" t=\"s\"><v>%d</v></c></row>' % (i + 1, i + 1, i * 7, i + 1, i) for i in range(count))\n"
        "    sst = '<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"%s\" count=\"%d\" uniqueCount=\"%d\">%s</sst>' % (S, count, count, ''.join('<si><t>%s</t></si>' % t for t in strings))\n"
        "    links = rels('worksheet', 'worksheets/sheet1.xml').replace('</Relationships>', '<Relationship Id=\"rId2\" Type=\"%s/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>' % REL)\n"
        "    parts = [('[Content_Types].xml', types([('xl/workbook.xml', 'spreadsheetml.sheet.main+xml'), ('xl/worksheets/sheet1.xml', 'spreadsheetml.worksheet+xml'), ('xl/sharedStrings.xml', 'spreadsheetml.sharedStrings+xml')])),\n"
        "             ('_rels/.rels', rels('officeDocument', 'xl/workbook.xml')),\n"
        "             ('xl/workbook.xml', '<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"%s\" xmlns:r=\"%s\"><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>' % (S, REL)),\n"
        "             ('xl/_rels/workbook.xml.rels', links),\n"
        "             ('xl/worksheets/sheet1.xml', '<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"%s\"><sheetData>%s</sheetData></worksheet>' % (S, rows)),\n"
        "             ('xl/sharedStrings.xml', sst)]\n"
        "elif kind == 'xlsx':\n"
        "    rows = ''.join('<row r=\"%d\"><c r=\"A%d\"><v>%d</v></c><c r=\"B%d\" t=\"inlineStr\"><is><t>%s</t></is></c></row>' % (i + 1, i + 1, i * 7, i + 1, words(i)) for i in range(count))\n"
        "    parts = [('[Content_Types].xml', types([('xl/workbook.xml', 'spreadsheetml.sheet.main+xml'), ('xl/worksheets/sheet1.xml', 'spreadsheetml.worksheet+xml')])),\n"
        "             ('_rels/.rels', rels('officeDocument', 'xl/workbook.xml')),\n"
        "             ('xl/workbook.xml', '<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"%s\" xmlns:r=\"%s\"><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>' % (S, REL)),\n"
        "             ('xl/_rels/workbook.xml.rels', rels('worksheet', 'worksheets/sheet1.xml')),\n"
        "             ('xl/worksheets/sheet1.xml', '<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"%s\"><sheetData>%s</sheetData></worksheet>' % (S, rows))]\n"
        "elif kind == 'pptx':\n"
        "    paras = ''.join('<a:p><a:r><a:t>%s</a:t></a:r></a:p>' % words(i) for i in range(count))\n"
        "    parts = [('[Content_Types].xml', types([('ppt/presentation.xml', 'presentationml.presentation.main+xml'), ('ppt/slides/slide1.xml', 'presentationml.slide+xml')])),\n"
        "             ('_rels/.rels', rels('officeDocument', 'ppt/presentation.xml')),\n"
        "             ('ppt/presentation.xml', '<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:presentation xmlns:p=\"%s\" xmlns:r=\"%s\"><p:sldIdLst><p:sldId id=\"256\" r:id=\"rId1\"/></p:sldIdLst></p:presentation>' % (P, REL)),\n"
        "             ('ppt/_rels/presentation.xml.rels', rels('slide', 'slides/slide1.xml')),\n"
        "             ('ppt/slides/slide1.xml', '<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:sld xmlns:p=\"%s\" xmlns:a=\"%s\"><p:cSld><p:spTree><p:sp><p:txBody><a:bodyPr/>%s</p:txBody></p:sp></p:spTree></p:cSld></p:sld>' % (P, A, paras))]\n"
        "else:\n"
        "    paras = ''.join('<text:p text:style-name=\"P1\">%s</text:p>' % words(i) for i in range(count))\n"
        "    parts = [('mimetype', 'application/vnd.oasis.opendocument.text'),\n"
        "             ('content.xml', '<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>%s</office:text></office:body></office:document-content>' % paras),\n"
        "             ('META-INF/manifest.xml', '<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"/>')]\n"
        "with zipfile.ZipFile(path, 'w') as z:\n"
        "    for name, text in parts:\n"
        "        z.writestr(name, text, zipfile.ZIP_STORED if name == 'mimetype' or sys.argv[4] == '1' else zipfile.ZIP_DEFLATED)\n",
        {path.string(), kind, std::to_string(count), stored ? "1" : "0", shared ? "1" : "0"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
}

// Judges a repaired part against the sound one and what zlib itself inflates of the damaged
// entry: the part parses, holds at least every paragraph (row) that zlib reads intact, each with
// the sound text (the last may be cut short), and fewer than the sound part. Prints the counts.
test_support::CommandResult judgeSalvagedPart(const fs::path& sound, const fs::path& damaged, const fs::path& repaired,
                                              const std::string& part, const std::string& tag, const std::string& closing)
{
    return runPython(
        "import struct, sys, zipfile, zlib, xml.etree.ElementTree as ET\n"
        "sound, damaged, repaired, part, tag, closing = sys.argv[1:7]\n"
        "info = zipfile.ZipFile(sound).getinfo(part)\n"
        "whole = zipfile.ZipFile(sound).read(part)\n"
        "raw = open(damaged, 'rb').read()\n"
        "n, m = struct.unpack('<HH', raw[info.header_offset + 26:info.header_offset + 30])\n"
        "start = info.header_offset + 30 + n + m\n"
        "data = raw[start:start + info.compress_size]\n"
        "d, got = zlib.decompressobj(-15), b''\n"
        "try:\n"
        "    if info.compress_type == zipfile.ZIP_STORED: got = data\n"
        "    else:\n"
        "        for k in range(0, len(data), 16): got += d.decompress(data[k:k + 16])\n"
        "except zlib.error:\n"
        "    pass\n"
        "same = 0\n"
        "while same < min(len(got), len(whole)) and got[same] == whole[same]: same += 1\n"
        "readable = whole[:same].count(closing.encode())\n"
        "kept = zipfile.ZipFile(repaired).read(part)\n"
        "texts = lambda root: [''.join(e.itertext()) for e in root.iter(tag)]\n"
        "a, b = texts(ET.fromstring(whole)), texts(ET.fromstring(kept))\n"
        "assert readable > 0 and len(b) >= readable, (len(b), readable)\n"
        "assert len(b) < len(a), (len(b), len(a))\n"
        "for i, t in enumerate(b): assert a[i] == t or (i == len(b) - 1 and a[i].startswith(t)), (i, t, a[i])\n"
        "print(len(b), readable, len(a))\n",
        {sound.string(), damaged.string(), repaired.string(), part, tag, closing});
}

} // namespace

TEST(ZipRepair, DamagedMainPartsKeepWhatInflatesOfThem)
{
    // Bytes zeroed inside the deflated data of a document's main part, a sheet or a slide: the
    // part keeps every paragraph or row before the damage, closed into well-formed XML and written
    // with its true CRC; the note says from where the text was lost. Where nothing of the part can
    // be read, the repair fails rather than put an empty part in its place.
    REQUIRE_TOOL("unzip");
    struct Case {
        std::string kind;
        int count;
        std::string part;
        std::string tag;
        std::string closing;
        double at;           // where the zeroed bytes start, as a share of the part's data
        uint64_t zeroed;     // how many
        std::string note;    // how the note starts
        bool stored = false; // every entry stored rather than deflated
        bool shared = false; // a workbook whose text cells name their strings in xl/sharedStrings.xml
    };
    const std::string w = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}";
    const std::vector<Case> cases = {
        {"docx", 199, "word/document.xml", w + "p", "</w:p>", 0.9, 600, "the text after paragraph "},
        {"xlsx", 500, "xl/worksheets/sheet1.xml", "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}row",
         "</row>", 0.6, 3000, "the rows after row "},
        {"pptx", 150, "ppt/slides/slide1.xml", "{http://schemas.openxmlformats.org/drawingml/2006/main}p", "</a:p>", 0.7,
         400, "the text after paragraph "},
        {"odt", 200, "content.xml", "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}p", "</text:p>", 0.5, 500,
         "the text after paragraph "},
        {"docx", 120, "word/document.xml", w + "p", "</w:p>", 0.5, 2000, "the text after paragraph ", true},
        // Not a page, but without it every text cell of every sheet reads empty.
        {"xlsx", 500, "xl/sharedStrings.xml", "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}si", "</si>",
         0.6, 3000, "the end of ", false, true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + (c.stored ? " stored" : "") + (c.shared ? " shared strings" : ""));
        const std::string variant = c.stored ? "stored" : c.shared ? "shared" : "sound";
        const auto sound = dir / (variant + "." + c.kind);
        makeLongDocument(sound, c.kind, c.count, c.stored, c.shared);
        ByteBuffer damaged = readAll(sound);
        const uint64_t data = entryData(damaged, c.part);
        ASSERT_NE(data, npos);
        uint64_t length = 0;
        {
            const auto listed = runPython("import sys, zipfile\nprint(zipfile.ZipFile(sys.argv[1]).getinfo(sys.argv[2]).compress_size)",
                                          {sound.string(), c.part});
            length = std::stoull(listed.output);
        }
        const uint64_t from = data + static_cast<uint64_t>(static_cast<double>(length) * c.at);
        const uint64_t zeroed = std::min<uint64_t>(c.zeroed, data + length - from);
        std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(from),
                  damaged.begin() + static_cast<std::ptrdiff_t>(from + zeroed), 0);
        const auto input = dir.write(variant + "-damaged." + c.kind, damaged);
        ASSERT_NE(archiveComplaints(input), "") << "the fixture must be damaged for unzip";

        const auto result = repairFile(input);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        EXPECT_EQ(archiveComplaints(result.output.path), "") << describe(result);
        EXPECT_TRUE(hasAction(result, "salvage-damaged-part")) << describe(result);
        for (const char* shell : {"restore-word-root", "restore-excel-sheet", "restore-ppt-slide", "drop-damaged-entries"})
            EXPECT_FALSE(hasAction(result, shell)) << describe(result);
        bool noted = false;
        for (const auto& note : result.notes)
            noted = noted || (note.starts_with(c.note) && note.ends_with(" of " + c.part + " could not be read"));
        EXPECT_TRUE(noted) << describe(result);
        EXPECT_LT(result.confidence, 0.82);
        const auto judged = judgeSalvagedPart(sound, input, result.output.path, c.part, c.tag, c.closing);
        EXPECT_EQ(judged.exitCode, 0) << judged.output;
        fs::remove(result.output.path);

        // The part's data zeroed from its first byte: nothing of it can be read.
        ByteBuffer lost = readAll(sound);
        std::fill(lost.begin() + static_cast<std::ptrdiff_t>(data), lost.begin() + static_cast<std::ptrdiff_t>(data + 64), 0);
        const auto unreadable = repairFile(dir.write(variant + "-unreadable." + c.kind, lost));
        if (c.shared) {
            // The strings go; the sheets keep their numbers, and the loss is named.
            ASSERT_TRUE(unreadable.outputWritten) << describe(unreadable);
            EXPECT_EQ(archiveComplaints(unreadable.output.path), "") << describe(unreadable);
            EXPECT_TRUE(std::find(unreadable.notes.begin(), unreadable.notes.end(),
                                  "damaged ZIP entries were left out, their content is lost: " + c.part) !=
                        unreadable.notes.end())
                << describe(unreadable);
            continue;
        }
        EXPECT_FALSE(unreadable.status.ok) << describe(unreadable);
        EXPECT_FALSE(unreadable.outputWritten);
        EXPECT_EQ(unreadable.status.message, "the document body is damaged and cannot be recovered: " + c.part);
    }
}

TEST(ZipRepair, ABodyOfWhichNoTextReadsIsNoRepair)
{
    // The damage starts at the body's first paragraph (row): what reads is the root and its first
    // start tags, no text of the user's. An empty document in its place would be called a
    // repair while holding nothing of the file; it fails as a body of which nothing reads.
    struct Case {
        std::string kind;
        std::string part;
        std::string first; // the first element of the user's content
    };
    const std::vector<Case> cases = {
        {"docx", "word/document.xml", "<w:p>"},
        {"xlsx", "xl/worksheets/sheet1.xml", "<row "},
        {"odt", "content.xml", "<text:p "},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto sound = dir / ("stored." + c.kind);
        makeLongDocument(sound, c.kind, 60, true);
        ByteBuffer damaged = readAll(sound);
        const uint64_t data = entryData(damaged, c.part);
        ASSERT_NE(data, npos);
        const uint64_t first = findBytes(damaged, c.first, data);
        ASSERT_NE(first, npos);
        std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(first), damaged.begin() + static_cast<std::ptrdiff_t>(first + 1024), 0);
        const auto result = repairFile(dir.write("nothing-read." + c.kind, damaged));
        EXPECT_FALSE(result.status.ok) << describe(result);
        EXPECT_FALSE(result.outputWritten);
        EXPECT_EQ(result.status.message, "the document body is damaged and cannot be recovered: " + c.part);
    }
}

TEST(ZipRepair, MainPartNoEntryHoldsIsNamedAsLost)
{
    // A Word package without its body but with a picture of the user's: the empty stand-in keeps
    // the package openable, and the result says the document's content is not in it. Without
    // anything of the user's beside its manifest and links, an empty shell is no repair: it fails.
    TempDir dir;
    const auto input = dir / "bodiless.docx";
    makeZip(input, "[('[Content_Types].xml', '<Types/>', 8), ('_rels/.rels', '<Relationships/>', 8),"
                   " ('word/media/image1.png', b'\\x89PNG\\r\\n\\x1a\\n' + bytes(range(256)), 0)]");
    const auto result = repairFile(input);
    ASSERT_TRUE(result.outputWritten) << describe(result);
    ASSERT_TRUE(hasAction(result, "restore-word-root"));
    bool noted = false;
    for (const auto& note : result.notes)
        noted = noted || note == "a main part of the document was missing and an empty one stands in its place: "
                                 "restored minimal Word document body";
    EXPECT_TRUE(noted) << describe(result);
    EXPECT_LE(result.confidence, 0.5);

    const auto shell = dir / "shell.docx";
    makeZip(shell, "[('[Content_Types].xml', '<Types/>', 8), ('_rels/.rels', '<Relationships/>', 8),"
                   " ('docProps/core.xml', '<cp:coreProperties xmlns:cp=\"c\"/>', 8), ('word/styles.xml', '<w:styles xmlns:w=\"w\"/>', 8)]");
    const auto empty = repairFile(shell);
    EXPECT_FALSE(empty.status.ok) << describe(empty);
    EXPECT_FALSE(empty.outputWritten);
    EXPECT_EQ(empty.status.message, "the document's content could not be found or read: word/document.xml");
}

namespace {

ByteBuffer rawDeflate(const ByteBuffer& data)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    ByteBuffer out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

} // namespace

TEST(ZipInflateCheck, StreamsTheReaderFollowedAreNotInflatedAgain)
{
    // Entries written with data descriptors and no central directory: the reader inflates each
    // deflated stream to find where it ends, and that gives its CRC and size. The check takes
    // them as they are: bytes changed under the entries afterwards go unseen, where inflating
    // again would find them.
    TempDir dir;
    const auto path = dir / "streamed.zip";
    makeZip(path, "[('a.txt', 'alpha ' * 3000, 8), ('b.txt', 'beta ' * 3000, 8)]", true);
    ByteBuffer zip = readAll(path);
    zip.resize(findBytes(zip, "PK\x01\x02", 0));
    std::vector<ZipEntry> entries = readZipEntries(zip, nullptr);
    ASSERT_EQ(entries.size(), 2u);
    for (const ZipEntry& entry : entries) {
        EXPECT_TRUE(entry.streamChecked) << entry.name;
        EXPECT_EQ(entry.uncompressedSize, entry.name == "a.txt" ? 18000u : 15000u);
        const auto at = static_cast<size_t>(entry.stored.data() - zip.data());
        std::fill(zip.begin() + static_cast<std::ptrdiff_t>(at + 2),
                  zip.begin() + static_cast<std::ptrdiff_t>(at + entry.stored.size() - 2), 0);
    }
    RepairResult report;
    checkDeflatedEntries(zip, entries, report);
    EXPECT_TRUE(report.findings.empty()) << describe(report);
    for (const ZipEntry& entry : entries)
        EXPECT_FALSE(entry.damaged) << entry.name;
}

TEST(ZipInflateCheck, EveryEntryIsJudgedAgainstItsRecordsInEntryOrder)
{
    // Entries inflated whole (up to a few MiB) and streamed (larger), many of them so that helper
    // threads share the work: each is sound only where its stream ends at its recorded size with
    // its recorded CRC, and the findings come in entry order whoever inflated them.
    std::mt19937 rng(5);
    const auto textOf = [&](size_t length) {
        ByteBuffer text(length);
        for (auto& b : text)
            b = static_cast<uint8_t>('a' + rng() % 6);
        return text;
    };
    enum Fault { None, SizeShort, SizeLong, CrcWrong, Zeroed, Cut };
    struct Case {
        size_t length;
        Fault fault;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 120; ++i)
        cases.push_back({size_t{40000} + static_cast<size_t>(i) * 37, static_cast<Fault>(i % 6)});
    cases.push_back({size_t{6} << 20, None});
    cases.push_back({size_t{6} << 20, Zeroed});
    cases.push_back({size_t{6} << 20, SizeLong});
    std::vector<ZipEntry> entries;
    std::vector<std::string> expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        const ByteBuffer text = textOf(cases[i].length);
        ZipEntry entry;
        entry.name = "part" + std::to_string(i);
        entry.method = 8;
        entry.payload = rawDeflate(text);
        entry.compressedSize = entry.payload.size();
        entry.uncompressedSize = text.size();
        entry.crc32 = static_cast<uint32_t>(crc32(0, text.data(), static_cast<uInt>(text.size())));
        switch (cases[i].fault) {
        case None:
            break;
        case SizeShort:
            entry.uncompressedSize -= 1;
            break;
        case SizeLong:
            entry.uncompressedSize += 1;
            break;
        case CrcWrong:
            entry.crc32 ^= 0x10;
            break;
        case Zeroed:
            std::fill(entry.payload.begin() + static_cast<std::ptrdiff_t>(entry.payload.size() / 2),
                      entry.payload.begin() + static_cast<std::ptrdiff_t>(entry.payload.size() / 2 + 64), 0);
            break;
        case Cut:
            entry.payload.resize(entry.payload.size() * 3 / 4);
            entry.compressedSize = entry.payload.size();
            break;
        }
        if (cases[i].fault != None)
            expected.push_back("ZIP entry data does not inflate to its recorded CRC: " + entry.name);
        entries.push_back(std::move(entry));
    }
    RepairResult report;
    const ByteBuffer noPackage(1 << 20);
    checkDeflatedEntries(noPackage, entries, report);
    EXPECT_EQ(findingMessages(report), expected);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(entries[i].damaged, cases[i].fault != None) << entries[i].name;
}

TEST(ZipInflateCheck, EntriesHandedOverDuringTheWalkAreJudgedAsAfterIt)
{
    // An archive of a few hundred entries, deflated text (several MiB of it, so that helper
    // threads inflate while the walk goes on) and stored data, some of them damaged: inflating
    // entries as the walk hands them over finds the same damage, with the same findings in the
    // same order, as inflating them all once the walk is over.
    std::mt19937 rng(11);
    std::vector<ZipEntry> made;
    for (int i = 0; i < 300; ++i) {
        ByteBuffer data(static_cast<size_t>(30000 + (i * 131) % 9000));
        for (auto& b : data)
            b = static_cast<uint8_t>(i % 5 == 0 ? rng() : 'a' + rng() % 7);
        ZipEntry entry;
        entry.name = "dir/entry" + std::to_string(i) + (i % 5 == 0 ? ".bin" : ".txt");
        entry.method = i % 5 == 0 ? 0 : 8;
        entry.crc32 = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
        entry.uncompressedSize = data.size();
        entry.crcSettled = true;
        entry.payload = entry.method == 8 ? rawDeflate(data) : data;
        made.push_back(std::move(entry));
    }
    RepairResult written;
    ByteBuffer zip = writeZipArchive(std::move(made), "zip", written);
    // Bytes blanked in the middle of every eleventh entry's data.
    std::vector<std::string> damaged;
    for (const ZipEntry& entry : readZipEntries(zip, nullptr)) {
        const auto at = static_cast<size_t>(entry.stored.data() - zip.data());
        if (std::stoi(entry.name.substr(9)) % 11 != 3)
            continue;
        std::fill_n(zip.begin() + static_cast<std::ptrdiff_t>(at + entry.stored.size() / 2), 48, 0);
        damaged.push_back(entry.name);
    }

    RepairResult after;
    std::vector<ZipEntry> entriesAfter = readZipEntries(zip, &after);
    checkDeflatedEntries(zip, entriesAfter, after);
    RepairResult during;
    std::vector<ZipEntry> entriesDuring;
    {
        DeflatedEntryCheck check(zip);
        entriesDuring = readZipEntries(zip, &during, &check);
        check.finish(entriesDuring, during);
    }
    EXPECT_EQ(findingMessages(during), findingMessages(after));
    ASSERT_EQ(entriesDuring.size(), 300u);
    ASSERT_EQ(entriesAfter.size(), 300u);
    std::vector<std::string> found;
    for (size_t i = 0; i < entriesDuring.size(); ++i) {
        const ZipEntry& entry = entriesDuring[i];
        EXPECT_EQ(entry.damaged, entriesAfter[i].damaged) << entry.name;
        EXPECT_EQ(entry.streamChecked, entriesAfter[i].streamChecked) << entry.name;
        if (entry.damaged)
            found.push_back(entry.name);
    }
    EXPECT_EQ(found, damaged);
    EXPECT_GE(damaged.size(), 20u);
}

TEST(ZipRepair, AWrongCompressedSizeInALocalHeaderKeepsTheWholeStream)
{
    // A local header whose compressed size is too small (the entry would be cut inside its
    // deflate stream) or too large (it would swallow the next header): the stream ends right at
    // the next header with the recorded CRC and size, so the whole entry is kept, and the next one
    // with it.
    TempDir dir;
    const auto original = dir / "original.zip";
    makeZip(original,
            "[('a.txt', ' '.join('w%d' % (i * 7919 % 1000) for i in range(20000)), 8),"
            " ('b.txt', ' '.join('v%d' % (i * 104729 % 977) for i in range(20000)), 8),"
            " ('c.txt', 'hello ' * 1000, 8)]");
    const ByteBuffer zip = readAll(original);
    const uint64_t second = findBytes(zip, "PK\x03\x04", 1);
    ASSERT_NE(second, npos);
    const uint32_t recorded = readLe32(zip, second + 18);
    for (const int64_t change : {-1000, -1, 7}) {
        SCOPED_TRACE(change);
        ByteBuffer patched = zip;
        const auto wrong = static_cast<uint32_t>(static_cast<int64_t>(recorded) + change);
        for (int k = 0; k < 4; ++k)
            patched[second + 18 + k] = static_cast<uint8_t>(wrong >> (8 * k));
        const auto input = dir.write("wrong" + std::to_string(change) + ".zip", patched);
        const auto analysis = analyzeFile(input);
        EXPECT_EQ(findingMessages(analysis),
                  std::vector<std::string>{"ZIP entry size was repaired from package boundary: b.txt"});
        const auto result = repairFile(input);
        ASSERT_TRUE(result.outputWritten) << result.status.message;
        expectSameContents(original, result.output.path);
    }
}

TEST(ZipRepair, EveryEntryWithAWrongCompressedSizeKeepsItsWholeStream)
{
    // Many entries, each with a compressed size that swallows the next header: each stream is
    // followed only as far as it goes, so the last entries are checked as the first ones are.
    TempDir dir;
    const auto original = dir / "original.zip";
    makeZip(original, "[('e%03d.txt' % k, ' '.join('w%d' % ((i * 7919 + k) % 1000) for i in range(3000)), 8)"
                      " for k in range(80)]");
    ByteBuffer patched = readAll(original);
    int changed = 0;
    for (uint64_t at = findBytes(patched, "PK\x03\x04", 0); at != npos; at = findBytes(patched, "PK\x03\x04", at + 4)) {
        const uint32_t wrong = readLe32(patched, at + 18) + 7;
        for (int k = 0; k < 4; ++k)
            patched[at + 18 + k] = static_cast<uint8_t>(wrong >> (8 * k));
        ++changed;
    }
    ASSERT_EQ(changed, 80);
    const auto result = repairFile(dir.write("wrong.zip", patched));
    ASSERT_TRUE(result.outputWritten) << result.status.message;
    EXPECT_FALSE(hasAction(result, "drop-damaged-entries")) << describe(result);
    expectSameContents(original, result.output.path);
}

TEST(ZipRepair, OneUnreadableSlideAmongSoundOnesIsLeftOut)
{
    // A deck whose second slide cannot be read at all still comes back with its first slide; the
    // unreadable one is left out and named, as damaged entries are.
    REQUIRE_TOOL("unzip");
    TempDir dir;
    const auto sound = dir / "sound.pptx";
    makeLongDocument(sound, "pptx", 20, false);
    const auto twoSlides = dir / "two.pptx";
    const auto copied = runPython("import sys, zipfile\n"
                                  "src = zipfile.ZipFile(sys.argv[1])\n"
                                  "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as out:\n"
                                  "    for info in src.infolist():\n"
                                  "        out.writestr(info, src.read(info))\n"
                                  "    out.writestr('ppt/slides/slide2.xml', src.read('ppt/slides/slide1.xml'))\n",
                                  {sound.string(), twoSlides.string()});
    ASSERT_EQ(copied.exitCode, 0) << copied.output;
    ByteBuffer damaged = readAll(twoSlides);
    const uint64_t data = entryData(damaged, "ppt/slides/slide2.xml");
    ASSERT_NE(data, npos);
    std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(data), damaged.begin() + static_cast<std::ptrdiff_t>(data + 64), 0);
    const auto result = repairFile(dir.write("damaged.pptx", damaged));
    ASSERT_TRUE(result.status.ok) << describe(result);
    EXPECT_TRUE(hasAction(result, "drop-damaged-entries")) << describe(result);
    EXPECT_EQ(archiveComplaints(result.output.path), "") << describe(result);
    const auto listed = runPython("import sys, zipfile\nn = zipfile.ZipFile(sys.argv[1]).namelist()\n"
                                  "assert 'ppt/slides/slide1.xml' in n and 'ppt/slides/slide2.xml' not in n, n\n",
                                  {result.output.path});
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
}

namespace {

// A workbook of eight sheets as office suites write it: styles under rId1, the sheets rId2 to
// rId9, shared strings and theme after them; or a presentation with its master under rId1 and
// three slides. kind: xlsx or pptx.
void makeLinkedPackage(const fs::path& path, const std::string& kind)
{
    const auto made = runPython(
        "import sys, zipfile\n"
        "path, kind = sys.argv[1], sys.argv[2]\n"
        "R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
        "S = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'\n"
        "P = 'http://schemas.openxmlformats.org/presentationml/2006/main'\n"
        "A = 'http://schemas.openxmlformats.org/drawingml/2006/main'\n"
        "O = 'application/vnd.openxmlformats-officedocument.'\n"
        "def rels(links): return ('<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">'\n"
        "    + ''.join('<Relationship Id=\"%s\" Type=\"%s/%s\" Target=\"%s\"/>' % (i, R, t, g) for i, t, g in links) + '</Relationships>')\n"
        "def types(parts): return ('<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">'\n"
        "    '<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>'\n"
        "    + ''.join('<Override PartName=\"/%s\" ContentType=\"%s%s\"/>' % (n, O, t) for n, t in parts) + '</Types>')\n"
        "if kind == 'xlsx':\n"
        "    words = ['word%d' % i for i in range(400)]\n"
        "    sheets = ['xl/worksheets/sheet%d.xml' % k for k in range(1, 9)]\n"
        "    parts = [('[Content_Types].xml', types([('xl/workbook.xml', 'spreadsheetml.sheet.main+xml'), ('xl/styles.xml', 'spreadsheetml.styles+xml'),\n"
        "                  ('xl/sharedStrings.xml', 'spreadsheetml.sharedStrings+xml'), ('xl/theme/theme1.xml', 'theme+xml')] + [(s, 'spreadsheetml.worksheet+xml') for s in sheets])),\n"
        "             ('_rels/.rels', rels([('rId1', 'officeDocument', 'xl/workbook.xml')])),\n"
        "             ('xl/workbook.xml', '<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"%s\" xmlns:r=\"%s\"><sheets>%s</sheets></workbook>'\n"
        "                  % (S, R, ''.join('<sheet name=\"Sheet%d\" sheetId=\"%d\" state=\"visible\" r:id=\"rId%d\"/>' % (k, k, k + 1) for k in range(1, 9)))),\n"
        "             ('xl/_rels/workbook.xml.rels', rels([('rId1', 'styles', 'styles.xml')] + [('rId%d' % (k + 1), 'worksheet', 'worksheets/sheet%d.xml' % k) for k in range(1, 9)]\n"
        "                  + [('rId10', 'sharedStrings', 'sharedStrings.xml'), ('rId11', 'theme', 'theme/theme1.xml')])),\n"
        "             ('xl/styles.xml', '<styleSheet xmlns=\"%s\"/>' % S),\n"
        "             ('xl/theme/theme1.xml', '<a:theme xmlns:a=\"%s\" name=\"Office\"/>' % A),\n"
        "             ('xl/sharedStrings.xml', '<sst xmlns=\"%s\" count=\"400\" uniqueCount=\"400\">%s</sst>' % (S, ''.join('<si><t>%s</t></si>' % w for w in words)))]\n"
        "    parts += [(s, '<worksheet xmlns=\"%s\"><sheetData>%s</sheetData></worksheet>' % (S, ''.join('<row r=\"%d\"><c r=\"A%d\" t=\"s\"><v>%d</v></c></row>' % (i + 1, i + 1, (k * 50 + i) % 400) for i in range(50)))) for k, s in enumerate(sheets)]\n"
        "else:\n"
        "    slides = ['ppt/slides/slide%d.xml' % k for k in range(1, 4)]\n"
        "    parts = [('[Content_Types].xml', types([('ppt/presentation.xml', 'presentationml.presentation.main+xml'), ('ppt/slideMasters/slideMaster1.xml', 'presentationml.slideMaster+xml'),\n"
        "                  ('ppt/presProps.xml', 'presentationml.presProps+xml')] + [(s, 'presentationml.slide+xml') for s in slides])),\n"
        "             ('_rels/.rels', rels([('rId1', 'officeDocument', 'ppt/presentation.xml')])),\n"
        "             ('ppt/presentation.xml', '<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:presentation xmlns:p=\"%s\" xmlns:r=\"%s\"><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>'\n"
        "                  '<p:sldIdLst>%s</p:sldIdLst><p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>' % (P, R, ''.join('<p:sldId id=\"%d\" r:id=\"rId%d\"/>' % (255 + k, k + 1) for k in range(1, 4)))),\n"
        "             ('ppt/_rels/presentation.xml.rels', rels([('rId1', 'slideMaster', 'slideMasters/slideMaster1.xml')] + [('rId%d' % (k + 1), 'slide', 'slides/slide%d.xml' % k) for k in range(1, 4)]\n"
        "                  + [('rId5', 'presProps', 'presProps.xml')])),\n"
        "             ('ppt/presProps.xml', '<p:presentationPr xmlns:p=\"%s\"/>' % P),\n"
        "             ('ppt/slideMasters/slideMaster1.xml', '<p:sldMaster xmlns:p=\"%s\"><p:cSld><p:spTree/></p:cSld></p:sldMaster>' % P)]\n"
        "    parts += [(s, '<p:sld xmlns:p=\"%s\" xmlns:a=\"%s\"><p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>Slide %d</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>' % (P, A, k + 1)) for k, s in enumerate(slides)]\n"
        "with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for name, text in parts: z.writestr(name, text)\n",
        {path.string(), kind});
    ASSERT_EQ(made.exitCode, 0) << made.output;
}

// Every id the main part names leads, through its relationship part, to the part of the sound
// package that held it under that id, with the same type.
test_support::CommandResult sameLinks(const fs::path& sound, const fs::path& repaired, const std::string& mainPart)
{
    return runPython(
        "import sys, posixpath, zipfile, xml.dom.minidom as m\n"
        "sound, repaired, main = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2]), sys.argv[3]\n"
        "rels = posixpath.join(posixpath.dirname(main), '_rels', posixpath.basename(main) + '.rels')\n"
        "def links(z): return {r.getAttribute('Id'): (r.getAttribute('Type'), posixpath.normpath(posixpath.join(posixpath.dirname(main), r.getAttribute('Target'))))\n"
        "                      for r in m.parseString(z.read(rels)).getElementsByTagName('Relationship')}\n"
        "a, b = links(sound), links(repaired)\n"
        "ids = [v for e in m.parseString(repaired.read(main)).getElementsByTagName('*') for k, v in e.attributes.items() if k == 'r:id']\n"
        "assert ids, 'no ids'\n"
        "for i in ids: assert b.get(i) == a[i], (i, b.get(i), a[i])\n"
        "kept = {t for t, _ in b.values()}\n"
        "for t, target in a.values():\n"
        "    if target in repaired.namelist(): assert (t, target) in b.values(), ('unlinked', t, target)\n"
        "for n in sound.namelist():\n"
        "    if n != rels: assert sound.read(n) == repaired.read(n), n\n",
        {sound.string(), repaired.string(), mainPart});
}

} // namespace

TEST(ZipRepair, LostRelationshipsAreRebuiltWithTheIdsTheMainPartUses)
{
    // Bits flipped in the workbook's (the presentation's) relationship part: it fails its CRC and
    // is left out. The part rebuilt in its place gives every sheet, slide and master the id the
    // main part names it by, and links the styles, shared strings and theme again, so the package
    // shows every sheet with its text rather than one empty sheet.
    REQUIRE_TOOL("unzip");
    TempDir dir;
    for (const auto& [kind, mainPart] : std::vector<std::pair<std::string, std::string>>{
             {"xlsx", "xl/workbook.xml"}, {"pptx", "ppt/presentation.xml"}}) {
        SCOPED_TRACE(kind);
        const auto sound = dir / ("linked." + kind);
        makeLinkedPackage(sound, kind);
        const std::string relsName =
            mainPart.substr(0, mainPart.find('/')) + "/_rels/" + mainPart.substr(mainPart.find('/') + 1) + ".rels";
        ByteBuffer damaged = readAll(sound);
        const uint64_t data = entryData(damaged, relsName);
        ASSERT_NE(data, npos);
        for (const uint64_t at : {20, 33, 61})
            damaged[data + at] ^= 0x24;
        const auto input = dir.write("flipped." + kind, damaged);
        ASSERT_NE(archiveComplaints(input), "") << "the fixture must be damaged for unzip";

        const auto result = repairFile(input);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        EXPECT_EQ(archiveComplaints(result.output.path), "");
        const std::string mainType = kind == "xlsx"
                                         ? "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"
                                         : "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
        const auto opc = checkOpc(result.output.path, mainType);
        EXPECT_EQ(opc.exitCode, 0) << opc.output;
        const auto links = sameLinks(sound, result.output.path, mainPart);
        EXPECT_EQ(links.exitCode, 0) << links.output << describe(result);
    }

    // A Word document's links lost the same way: the parts its body uses without naming them
    // (styles) are linked again, under ids its body does not use.
    const auto report = dir / "linked.docx";
    makeZip(report, kDocxParts);
    ByteBuffer damaged = readAll(report);
    const uint64_t data = entryData(damaged, "word/_rels/document.xml.rels");
    ASSERT_NE(data, npos);
    for (const uint64_t at : {20, 33, 61})
        damaged[data + at] ^= 0x24;
    const auto result = repairFile(dir.write("flipped.docx", damaged));
    ASSERT_TRUE(result.outputWritten) << describe(result);
    EXPECT_TRUE(hasAction(result, "restore-word-relationships")) << describe(result);
    const auto opc = checkOpc(result.output.path, "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    EXPECT_EQ(opc.exitCode, 0) << opc.output;
    const auto styles = runPython(
        "import sys, zipfile, xml.dom.minidom as m\n"
        "rels = m.parseString(zipfile.ZipFile(sys.argv[1]).read('word/_rels/document.xml.rels')).getElementsByTagName('Relationship')\n"
        "got = [(r.getAttribute('Type').rsplit('/', 1)[-1], r.getAttribute('Target')) for r in rels]\n"
        "assert got == [('styles', 'styles.xml')], got\n",
        {result.output.path});
    EXPECT_EQ(styles.exitCode, 0) << styles.output;
}

TEST(ZipRepair, LinksToPartsTheRepairLeftOutAreRemoved)
{
    // A Word document cut at half: its font table links an embedded font whose data the cut ran
    // through. The font is left out, and so is the link to it, so the package links no part it
    // lacks (office suites refuse a package that does); the text is whole.
    REQUIRE_TOOL("unzip");
    TempDir dir;
    const auto sound = dir / "fonts.docx";
    const std::string w = "xmlns:w=\\\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\\\" "
                          "xmlns:r=\\\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\\\"";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    makeZip(sound,
            "[('[Content_Types].xml', '<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"odttf\" ContentType=\"application/vnd.openxmlformats-officedocument.obfuscatedFont\"/>"
            "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>', 8),"
            " ('_rels/.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + rel +
                "officeDocument\" Target=\"word/document.xml\"/></Relationships>', 8),"
            " ('word/document.xml', '<w:document " + w + "><w:body>' + ''.join('<w:p><w:r><w:t>Paragraph %d of the text</w:t></w:r></w:p>' % i for i in range(200)) + '</w:body></w:document>', 8),"
            " ('word/_rels/document.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + rel +
                "fontTable\" Target=\"fontTable.xml\"/></Relationships>', 8),"
            " ('word/fontTable.xml', '<w:fonts " + w + "><w:font w:name=\"Embedded\"><w:embedRegular r:id=\"rId1\" w:fontKey=\"{00000000-0000-0000-0000-000000000000}\"/></w:font></w:fonts>', 8),"
            " ('word/_rels/fontTable.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + rel +
                "font\" Target=\"fonts/font1.odttf\"/><Relationship Id=\"rId2\" Type=\"" + rel + "hyperlink\" Target=\"http://example.com/\" TargetMode=\"External\"/></Relationships>', 8),"
            " ('word/fonts/font1.odttf', __import__('random').Random(5).randbytes(60000), 0)]");
    const ByteBuffer whole = readAll(sound);
    const auto input = dir.write("half.docx", ByteBuffer(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));
    const auto before = checkOpc(sound, "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    ASSERT_EQ(before.exitCode, 0) << before.output;

    const auto result = repairFile(input);
    ASSERT_TRUE(result.outputWritten) << describe(result);
    EXPECT_EQ(archiveComplaints(result.output.path), "");
    const auto opc = checkOpc(result.output.path, "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    EXPECT_EQ(opc.exitCode, 0) << opc.output << describe(result);
    EXPECT_TRUE(hasAction(result, "remove-dangling-links")) << describe(result);
    bool noted = false;
    for (const auto& note : result.notes)
        noted = noted || note == "links to parts that could not be recovered were removed: "
                                 "word/_rels/fontTable.xml.rels -> word/fonts/font1.odttf";
    EXPECT_TRUE(noted) << describe(result);
    const auto text = runPython("import sys, zipfile\n"
                                "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
                                "assert a.read('word/document.xml') == b.read('word/document.xml')\n"
                                "assert b'example.com' in b.read('word/_rels/fontTable.xml.rels')\n",
                                {sound.string(), result.output.path});
    EXPECT_EQ(text.exitCode, 0) << text.output;

    // A presentation with bits flipped in one slide's data: the slide is left out, and with it
    // its link and its place in the slide list, so every id the presentation names resolves.
    const auto show = dir / "show.pptx";
    makeLinkedPackage(show, "pptx");
    ByteBuffer flipped = readAll(show);
    const uint64_t slide = entryData(flipped, "ppt/slides/slide2.xml");
    ASSERT_NE(slide, npos);
    for (const uint64_t at : {10, 25, 40})
        flipped[slide + at] ^= 0x11;
    const auto damagedShow = dir.write("flipped.pptx", flipped);
    const auto shown = repairFile(damagedShow);
    ASSERT_TRUE(shown.outputWritten) << describe(shown);
    const auto showOpc = checkOpc(shown.output.path,
                                  "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml");
    EXPECT_EQ(showOpc.exitCode, 0) << showOpc.output << describe(shown);
    const auto slides = runPython(
        "import sys, zipfile, xml.dom.minidom as m\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "links = {r.getAttribute('Id'): r.getAttribute('Target') for r in m.parseString(z.read('ppt/_rels/presentation.xml.rels')).getElementsByTagName('Relationship')}\n"
        "show = m.parseString(z.read('ppt/presentation.xml'))\n"
        "listed = [links[e.getAttribute('r:id')] for n in ('p:sldId', 'p:sldMasterId') for e in show.getElementsByTagName(n)]\n"
        "assert listed == ['slides/slide1.xml', 'slides/slide3.xml', 'slideMasters/slideMaster1.xml'], listed\n",
        {shown.output.path});
    EXPECT_EQ(slides.exitCode, 0) << slides.output << describe(shown);
}

TEST(ZipRepair, APackageWhoseContentCannotBeFoundIsNoRepair)
{
    // A spreadsheet whose local headers each lost a byte (a CR taken out, as a line-ending
    // conversion does): the names of content.xml, styles.xml and meta.xml now run into their
    // compressed data and their entries fail their CRCs. What is left is the package's manifest,
    // settings and thumbnail: an empty shell, so the repair fails and says what is missing. No
    // finding shows the compressed bytes read as a name.
    TempDir dir;
    const auto sound = dir / "sheet.ods";
    const auto made = runPython(
        "import sys, zipfile, random\n"
        "rng = random.Random(4)\n"
        "T = 'urn:oasis:names:tc:opendocument:xmlns:table:1.0'\n"
        "cells = ''.join('<table:table-row><table:table-cell><text:p>%s</text:p></table:table-cell></table:table-row>' % ' '.join(rng.choice(['alpha', 'beta', 'gamma']) for _ in range(12)) for i in range(300))\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    z.writestr('mimetype', 'application/vnd.oasis.opendocument.spreadsheet')\n"
        "    z.writestr('content.xml', '<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:table=\"%s\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet><table:table>%s</table:table></office:spreadsheet></office:body></office:document-content>' % (T, cells), zipfile.ZIP_DEFLATED)\n"
        "    z.writestr('styles.xml', '<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"/>' + ' ' * 3000, zipfile.ZIP_DEFLATED)\n"
        "    z.writestr('meta.xml', '<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"/>', zipfile.ZIP_DEFLATED)\n"
        "    z.writestr('settings.xml', '<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"/>', zipfile.ZIP_DEFLATED)\n"
        "    z.writestr('Thumbnails/thumbnail.png', b'\\x89PNG\\r\\n\\x1a\\n' + bytes(200))\n"
        "    z.writestr('META-INF/manifest.xml', '<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"/>', zipfile.ZIP_DEFLATED)\n",
        {sound.string()});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    ByteBuffer damaged = readAll(sound);
    for (const std::string name : {"meta.xml", "styles.xml", "content.xml"}) {
        const uint64_t data = entryData(damaged, name);
        ASSERT_NE(data, npos);
        const uint64_t header = data - 30 - name.size();
        damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(header + 15));
    }
    const auto input = dir.write("lf.ods", damaged);

    const auto analysis = analyzeFile(input);
    EXPECT_TRUE(hasFindingStartingWith(analysis, "OpenDocument content part is missing: content.xml")) << describe(analysis);
    const auto result = repairFile(input);
    EXPECT_FALSE(result.status.ok) << describe(result);
    EXPECT_FALSE(result.outputWritten);
    EXPECT_EQ(result.status.message, "the document's content could not be found or read: content.xml");
    for (const auto* report : {&analysis, &result}) {
        for (const auto& finding : report->findings) {
            EXPECT_LE(finding.message.size(), kMaxFindingText) << finding.message;
            for (const char c : finding.message)
                ASSERT_GE(static_cast<uint8_t>(c), 0x20) << finding.message;
        }
    }
}

TEST(ZipRepair, AnotherWorkbooksClusterIsNotTheDocument)
{
    // A workbook whose first 4 KiB came from another workbook (a cluster of another file): the
    // parts in it are sound, but they are the other file's. The central directory at the end is
    // the user's: the parts it does not list are left out and named, the user's parts it lists
    // that were lost are named, and every part the result holds is the user's own, its sheets
    // reachable from the workbook that stands in for the lost one.
    REQUIRE_TOOL("unzip");
    TempDir dir;
    const auto make = [&](const fs::path& path, int seed) {
        const auto made = runPython(
            "import sys, random, zipfile\n"
            "rng = random.Random(int(sys.argv[2]))\n"
            "S = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'\n"
            "R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
            "O = 'application/vnd.openxmlformats-officedocument.'\n"
            "def rels(links): return ('<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">'\n"
            "    + ''.join('<Relationship Id=\"%s\" Type=\"%s/%s\" Target=\"%s\"/>' % (i, R, t, g) for i, t, g in links) + '</Relationships>')\n"
            "sheets = ['xl/worksheets/sheet%d.xml' % k for k in range(1, 7)]\n"
            "types = ('<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">'\n"
            "    '<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>'\n"
            "    + ''.join('<Override PartName=\"/%s\" ContentType=\"%s%s\"/>' % p for p in [('xl/workbook.xml', O, 'spreadsheetml.sheet.main+xml'), ('xl/styles.xml', O, 'spreadsheetml.styles+xml'),\n"
            "      ('xl/sharedStrings.xml', O, 'spreadsheetml.sharedStrings+xml'), ('xl/theme/theme1.xml', O, 'theme+xml'), ('xl/calcChain%s.xml' % sys.argv[2], O, 'spreadsheetml.calcChain+xml')]\n"
            "    + [(s, O, 'spreadsheetml.worksheet+xml') for s in sheets]) + '</Types>')\n"
            "word = lambda: ''.join(rng.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(rng.randint(3, 9)))\n"
            "parts = [('[Content_Types].xml', types), ('_rels/.rels', rels([('rId1', 'officeDocument', 'xl/workbook.xml')])),\n"
            "         ('xl/workbook.xml', '<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"%s\" xmlns:r=\"%s\"><sheets>%s</sheets></workbook>' % (S, R, ''.join('<sheet name=\"%s\" sheetId=\"%d\" r:id=\"rId%d\"/>' % (word(), k, k) for k in range(1, 7)))),\n"
            "         ('xl/_rels/workbook.xml.rels', rels([('rId%d' % k, 'worksheet', 'worksheets/sheet%d.xml' % k) for k in range(1, 7)] + [('rId7', 'styles', 'styles.xml'), ('rId8', 'sharedStrings', 'sharedStrings.xml'), ('rId9', 'theme', 'theme/theme1.xml')]))]\n"
            "parts += [(s, '<worksheet xmlns=\"%s\"><sheetData>%s</sheetData></worksheet>' % (S, ''.join('<row r=\"%d\"><c r=\"A%d\" t=\"inlineStr\"><is><t>%s %s</t></is></c><c r=\"B%d\"><v>%d</v></c></row>' % (i, i, word(), word(), i, rng.randint(0, 10**6)) for i in range(1, 41)))) for s in sheets]\n"
            "parts += [('xl/theme/theme1.xml', '<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"%s\"/>' % word()),\n"
            "          ('xl/styles.xml', '<styleSheet xmlns=\"%s\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"%s\"/></numFmts></styleSheet>' % (S, word())),\n"
            "          ('xl/sharedStrings.xml', '<sst xmlns=\"%s\">%s</sst>' % (S, ''.join('<si><t>%s</t></si>' % word() for _ in range(60))))]\n"
            "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
            "    for name, text in parts: z.writestr(name, text)\n",
            {path.string(), std::to_string(seed)});
        ASSERT_EQ(made.exitCode, 0) << made.output;
    };
    const auto own = dir / "own.xlsx";
    const auto other = dir / "other.xlsx";
    make(own, 1);
    make(other, 2);
    ByteBuffer mixed = readAll(own);
    const ByteBuffer theirs = readAll(other);
    ASSERT_GT(mixed.size(), 2u * 4096);
    std::copy(theirs.begin(), theirs.begin() + 4096, mixed.begin());
    const auto input = dir.write("mixed.xlsx", mixed);

    const auto result = repairFile(input);
    ASSERT_TRUE(result.outputWritten) << describe(result);
    EXPECT_EQ(archiveComplaints(result.output.path), "");
    EXPECT_TRUE(hasFindingStartingWith(result, "ZIP entry is not part of this package (its central directory does not list it): "
                                               "[Content_Types].xml"))
        << describe(result);
    EXPECT_TRUE(hasFindingStartingWith(result, "ZIP entry the central directory lists was not found: xl/workbook.xml"))
        << describe(result);
    EXPECT_TRUE(hasAction(result, "drop-foreign-entries")) << describe(result);
    EXPECT_LT(result.confidence, 0.82);
    const auto opc = checkOpc(result.output.path, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    EXPECT_EQ(opc.exitCode, 0) << opc.output << describe(result);
    // Every part is the user's own or one restored in place of a lost one; no byte of the other
    // workbook's parts is in it, and the user's sheets that survived are all reachable.
    const auto judged = runPython(
        "import sys, posixpath, zipfile, xml.dom.minidom as m\n"
        "own, other, out = (zipfile.ZipFile(p) for p in sys.argv[1:4])\n"
        "restored = set(sys.argv[4].split(','))\n"
        "theirs = {other.read(n) for n in other.namelist()} - {own.read(n) for n in own.namelist()}\n"
        "for n in out.namelist():\n"
        "    data = out.read(n)\n"
        "    assert data not in theirs, 'the other file: ' + n\n"
        "    assert n in restored or data == own.read(n), 'not the user part: ' + n\n"
        "book = m.parseString(out.read('xl/workbook.xml'))\n"
        "links = {r.getAttribute('Id'): r.getAttribute('Target') for r in m.parseString(out.read('xl/_rels/workbook.xml.rels')).getElementsByTagName('Relationship')}\n"
        "shown = {posixpath.join('xl', links[s.getAttribute('r:id')]) for s in book.getElementsByTagName('sheet')}\n"
        "kept = {n for n in out.namelist() if n.startswith('xl/worksheets/')}\n"
        "assert kept and shown == kept, (shown, kept)\n"
        "print(sorted(kept))\n",
        {own.string(), other.string(), result.output.path,
         "[Content_Types].xml,_rels/.rels,xl/workbook.xml,xl/_rels/workbook.xml.rels"});
    EXPECT_EQ(judged.exitCode, 0) << judged.output << describe(result);

    // Another workbook appended after the user's: the user's ends with its own directory's end
    // record, and the other one is named as another file. The result is the user's workbook,
    // every part as it was.
    ByteBuffer appended = readAll(own);
    appended.insert(appended.end(), theirs.begin(), theirs.end());
    const auto both = repairFile(dir.write("appended.xlsx", appended));
    ASSERT_TRUE(both.outputWritten) << describe(both);
    EXPECT_TRUE(hasFindingStartingWith(both, "another file follows the end of this file and is left out: zip file of " +
                                                 std::to_string(theirs.size()) + " bytes"))
        << describe(both);
    const auto whole = runPython("import sys, zipfile\n"
                                 "own, out = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
                                 "assert out.namelist() == own.namelist(), out.namelist()\n"
                                 "for n in own.namelist(): assert own.read(n) == out.read(n), n\n",
                                 {own.string(), both.output.path});
    EXPECT_EQ(whole.exitCode, 0) << whole.output << describe(both);

    // The package's own entry whose local header's CRC lost a bit is no other file's: its data
    // still reads, whole.
    const auto sound = dir / "long.docx";
    makeLongDocument(sound, "docx", 120);
    ByteBuffer flipped = readAll(sound);
    const uint64_t body = entryData(flipped, "word/document.xml");
    ASSERT_NE(body, npos);
    flipped[body - 30 - std::string("word/document.xml").size() + 15] ^= 0x08;
    const auto crcFlipped = repairFile(dir.write("crc.docx", flipped));
    ASSERT_TRUE(crcFlipped.outputWritten) << describe(crcFlipped);
    EXPECT_FALSE(hasAction(crcFlipped, "drop-foreign-entries")) << describe(crcFlipped);
    EXPECT_FALSE(hasAction(crcFlipped, "restore-word-root")) << describe(crcFlipped);
    const auto same = runPython("import sys, zipfile\n"
                                "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
                                "assert a.read('word/document.xml') == b.read('word/document.xml')\n",
                                {sound.string(), crcFlipped.output.path});
    EXPECT_EQ(same.exitCode, 0) << same.output << describe(crcFlipped);
}

// Packages of every kind whose first 4 KiB came from another package of the same kind. Where
// the user's main part stands after that head, the result is the user's: every part it holds is
// the user's own or one restored in place of a lost one, the main part whole, and the other
// package's parts are named as left out. Where every local header of the user's stood in the head,
// nothing of the user's can be read: the repair fails, naming the other file's parts, and writes
// nothing (before, the other package's parts came back as the document).
TEST(ZipRepair, PartsOfAnotherPackageInTheHeadNeverComeAlong)
{
    REQUIRE_TOOL("unzip");
    TempDir dir;
    // kind, main part, where the main part stands: "last" (after a filler part that fills the
    // head) or "only" (the one content part, starting in the head).
    const auto make = [&](const fs::path& path, const std::string& kind, int seed, const std::string& layout) {
        const auto made = runPython(
            "import sys, random, zipfile\n"
            "path, kind, seed, layout = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]\n"
            "rng = random.Random(seed)\n"
            "words = lambda n: ' '.join(''.join(rng.choice('abcdefghijklmnop') for _ in range(rng.randint(3, 9))) for _ in range(n))\n"
            "O = 'application/vnd.openxmlformats-officedocument.'\n"
            "R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
            "def rels(links): return ('<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">'\n"
            "    + ''.join('<Relationship Id=\"rId%d\" Type=\"%s/%s\" Target=\"%s\"/>' % (i + 1, R, t, g) for i, (t, g) in enumerate(links)) + '</Relationships>')\n"
            "def types(parts): return ('<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">'\n"
            "    '<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>'\n"
            "    '<Default Extension=\"png\" ContentType=\"image/png\"/>' + ''.join('<Override PartName=\"/%s\" ContentType=\"%s%s\"/>' % (n, O, t) for n, t in parts) + '</Types>')\n"
            "ODF = {'odt': 'text', 'ods': 'spreadsheet', 'odp': 'presentation'}\n"
            "body = words(1400 if layout == 'only' else 300)\n"
            "filler = ('media/image%d.png' % seed, b'\\x89PNG\\r\\n\\x1a\\n' + rng.randbytes(4200))\n"
            "if kind == 'docx':\n"
            "    main = ('word/document.xml', '<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>%s</w:t></w:r></w:p></w:body></w:document>' % body)\n"
            "    head = [('[Content_Types].xml', types([(main[0], 'wordprocessingml.document.main+xml')])), ('_rels/.rels', rels([('officeDocument', main[0])]))]\n"
            "    filler = ('word/' + filler[0], filler[1])\n"
            "elif kind == 'xlsx':\n"
            "    sheet = 'xl/worksheets/sheet%d.xml' % (9 if seed == 2 else 1)\n"
            "    main = (sheet, '<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>%s</sheetData></worksheet>' % ''.join('<row r=\"%d\"><c r=\"A%d\" t=\"inlineStr\"><is><t>%s</t></is></c></row>' % (i + 1, i + 1, w) for i, w in enumerate(body.split(' ')[:len(body) // 24])))\n"
            "    head = [('[Content_Types].xml', types([('xl/workbook.xml', 'spreadsheetml.sheet.main+xml'), (sheet, 'spreadsheetml.worksheet+xml')])), ('_rels/.rels', rels([('officeDocument', 'xl/workbook.xml')])),\n"
            "            ('xl/workbook.xml', '<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"%s\"><sheets><sheet name=\"%s\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>' % (R, words(1))),\n"
            "            ('xl/_rels/workbook.xml.rels', rels([('worksheet', sheet[3:])]))]\n"
            "    filler = ('xl/' + filler[0], filler[1])\n"
            "elif kind == 'pptx':\n"
            "    main = ('ppt/slides/slide1.xml', '<p:sld xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>%s</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>' % body)\n"
            "    head = [('[Content_Types].xml', types([('ppt/presentation.xml', 'presentationml.presentation.main+xml'), (main[0], 'presentationml.slide+xml')])), ('_rels/.rels', rels([('officeDocument', 'ppt/presentation.xml')])),\n"
            "            ('ppt/presentation.xml', '<p:presentation xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" xmlns:r=\"%s\"><p:sldIdLst><p:sldId id=\"256\" r:id=\"rId1\"/></p:sldIdLst><p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>' % R),\n"
            "            ('ppt/_rels/presentation.xml.rels', rels([('slide', 'slides/slide1.xml')]))]\n"
            "    filler = ('ppt/' + filler[0], filler[1])\n"
            "elif kind in ODF:\n"
            "    main = ('content.xml', '<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><text:p>%s</text:p></office:body></office:document-content>' % body)\n"
            "    head = [('mimetype', 'application/vnd.oasis.opendocument.' + ODF[kind]),\n"
            "            ('META-INF/manifest.xml', '<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"><manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.%s\"/></manifest:manifest>' % ODF[kind])]\n"
            "    filler = ('Pictures/' + filler[0][6:], filler[1])\n"
            "else:\n"
            "    main = ('notes/letter%d.txt' % seed, body)\n"
            "    head = [('readme%d.txt' % seed, words(40))]\n"
            "    filler = ('photos/' + filler[0][6:], filler[1])\n"
            "parts = head + ([main] if layout == 'only' else [filler, main])\n"
            "with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:\n"
            "    for name, data in parts:\n"
            "        z.writestr(name, data, compress_type=zipfile.ZIP_STORED if name == 'mimetype' or name.endswith('.png') else zipfile.ZIP_DEFLATED)\n",
            {path.string(), kind, std::to_string(seed), layout});
        ASSERT_EQ(made.exitCode, 0) << made.output;
    };
    const std::pair<const char*, const char*> kinds[] = {
        {"docx", "word/document.xml"}, {"xlsx", "xl/worksheets/sheet1.xml"}, {"pptx", "ppt/slides/slide1.xml"},
        {"odt", "content.xml"},        {"ods", "content.xml"},              {"odp", "content.xml"},
        {"zip", "notes/letter1.txt"}};
    for (const auto& [kind, mainPart] : kinds) {
        for (const std::string layout : {"last", "only"}) {
            SCOPED_TRACE(std::string(kind) + " " + layout);
            const auto own = dir / ("own_" + layout + "." + kind);
            const auto other = dir / ("other_" + layout + "." + kind);
            make(own, kind, 1, layout);
            make(other, kind, 2, "last");
            ByteBuffer mixed = readAll(own);
            const ByteBuffer theirs = readAll(other);
            ASSERT_GT(mixed.size(), 4096u);
            ASSERT_GT(theirs.size(), 4096u);
            std::copy(theirs.begin(), theirs.begin() + 4096, mixed.begin());
            const auto input = dir.write("mixed_" + layout + "." + kind, mixed);
            const auto result = repairFile(input);
            if (layout == "only") {
                EXPECT_FALSE(result.status.ok) << describe(result);
                EXPECT_FALSE(result.outputWritten);
                EXPECT_NE(result.status.message.find("another file's data"), std::string::npos) << describe(result);
                continue;
            }
            ASSERT_TRUE(result.outputWritten) << describe(result);
            EXPECT_EQ(archiveComplaints(result.output.path), "") << describe(result);
            EXPECT_TRUE(hasAction(result, "drop-foreign-entries")) << describe(result);
            const bool named = std::any_of(result.notes.begin(), result.notes.end(), [](const std::string& note) {
                return note.starts_with("ZIP entries that hold another file's data were left out: ");
            });
            EXPECT_TRUE(named) << describe(result);
            // Every part is the user's own or a restored one; nothing of the other package's.
            const auto judged = runPython(
                "import sys, zipfile\n"
                "own, other, out = (zipfile.ZipFile(p) for p in sys.argv[1:4])\n"
                "theirs = {other.read(n) for n in other.namelist()} - {own.read(n) for n in own.namelist()}\n"
                "restored = {'[Content_Types].xml', '_rels/.rels', 'xl/workbook.xml', 'xl/_rels/workbook.xml.rels',\n"
                "            'ppt/presentation.xml', 'ppt/_rels/presentation.xml.rels', 'word/_rels/document.xml.rels'}\n"
                "for n in out.namelist():\n"
                "    data = out.read(n)\n"
                "    assert data not in theirs, 'the other file: ' + n\n"
                "    assert n in restored or data == own.read(n), 'not the user part: ' + n\n"
                "assert out.read(sys.argv[4]) == own.read(sys.argv[4]), 'main part'\n",
                {own.string(), other.string(), result.output.path, mainPart});
            EXPECT_EQ(judged.exitCode, 0) << judged.output << describe(result);
        }
    }
}

TEST(ZipRepair, LargeArchivesCopiedAheadHoldExactlyTheirRepairedEntries)
{
    // An archive from kCopyAheadMinimum on is copied to the output's folder while its entries are
    // checked; the output written over that copy must be the repaired archive all the same: sound,
    // with bytes before it, with a damaged entry in the middle left out (everything after it moves
    // up), and cut before its directory. Nothing else is left in the folder.
    REQUIRE_TOOL("unzip");
    TempDir dir;
    const auto original = dir / "large.zip";
    makeZip(original, "[(f'part{i:02}.bin', __import__('random').Random(i).randbytes(1 << 20), 0) for i in range(18)]"
                      " + [(f'text{i}.txt', ' '.join(str(n) for n in range(i * 9000, i * 9000 + 60000)), 8)"
                      " for i in range(3)]");
    const ByteBuffer zip = readAll(original);
    ASSERT_GE(zip.size(), kCopyAheadMinimum);
    const auto payload = [&](const ByteBuffer& bytes, const std::string& name) {
        for (uint64_t at = findBytes(bytes, "PK\x03\x04", 0); at != npos; at = findBytes(bytes, "PK\x03\x04", at + 1)) {
            const uint64_t length = readLe16(bytes, at + 26);
            if (std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at + 30),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + 30 + length)) == name)
                return at + 30 + length + readLe16(bytes, at + 28);
        }
        ADD_FAILURE() << name;
        return uint64_t{0};
    };
    struct Case {
        const char* name;
        std::function<ByteBuffer()> make;
        const char* leftOut;
    };
    const Case cases[] = {
        {"sound", [&] { return zip; }, ""},
        {"bytes before it",
         [&] {
             ByteBuffer bytes(1000, 0x42);
             bytes.insert(bytes.end(), zip.begin(), zip.end());
             return bytes;
         },
         ""},
        {"a damaged entry in the middle",
         [&] {
             ByteBuffer bytes = zip;
             bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(payload(zip, "part07.bin") + 4000), 4096, 0xA5);
             return bytes;
         },
         "part07.bin"},
        {"cut before its directory", [&] { return cutBeforeCentralDirectory(zip); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const auto input = folder.write("damaged.zip", c.make());
        const auto result = repairFile(input);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        const auto check = runPython("import sys, zipfile\n"
                                     "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
                                     "names = [n for n in a.namelist() if n != sys.argv[3]]\n"
                                     "assert b.namelist() == names, b.namelist()\n"
                                     "for n in names: assert a.read(n) == b.read(n), n\n",
                                     {original.string(), result.output.path, c.leftOut});
        EXPECT_EQ(check.exitCode, 0) << check.output;
        const auto unzip = run("unzip -tqq " + quote(result.output.path));
        EXPECT_EQ(unzip.exitCode, 0) << unzip.output;
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"damaged.zip", "damaged_repaired.zip"}));
    }
}
