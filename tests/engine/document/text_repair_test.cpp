// Text, XML and JSON sanitising and envelopes, judged by xmllint and Python's json module.

#include <gtest/gtest.h>

#include <random>

#include "data_repair/detection.h"
#include "document/text_repair.h"
#include "document/text_wellformed.h"
#include "document_test_support.h"

using namespace data_repair;
using namespace doc_test;
using test_support::quote;
using test_support::readAll;
using test_support::run;
using test_support::TempDir;

// Each byte of an invalid sequence is replaced separately, so a three-byte character cut after two
// bytes gives two U+FFFD; controls below 0x20 other than tab, CR and LF are replaced, but 0x7F is
// kept.
TEST(TextSanitize, ReplacesEachByteThatIsNotPartOfAnAllowedCharacter)
{
    struct Case {
        ByteBuffer input;
        uint64_t replacements;
        std::string output;
    };
    // r is the UTF-8 encoding of U+FFFD, three bytes.
    const std::string r = "\xEF\xBF\xBD";
    const std::vector<Case> cases = {
        {{0xC3, 'B'}, 1, r + "B"},
        {{'a', 0xE2, 0x82}, 2, "a" + r + r},
        {{0xC0, 0x80}, 2, r + r},                    // over-long
        {{0xED, 0xA0, 0x80}, 3, r + r + r},          // surrogate
        {{0xF4, 0x90, 0x80, 0x80}, 4, r + r + r + r}, // above U+10FFFF
        {{0x7F, 0x0B}, 1, "\x7F" + r},
        {{0x00}, 1, r},
        {{0xE4, 0xB8, 0xAD, '\t', '\r', '\n'}, 0, "\xE4\xB8\xAD\t\r\n"},
    };
    for (const auto& c : cases) {
        // The count starts at 99, so the test also shows that sanitizeUtf8 overwrites it, with 0
        // when nothing is replaced.
        uint64_t count = 99;
        EXPECT_EQ(sanitizeUtf8(c.input, &count), c.output);
        EXPECT_EQ(count, c.replacements);
    }
}

TEST(TextSanitize, AgreesWithPythonsDecoderOnRandomBytes)
{
    // The fixed seed makes the bytes repeatable; about one byte in four is forced into E0–EF, the
    // three-byte lead range, so cut, over-long and surrogate sequences come up often.
    std::mt19937 rng(7);
    ByteBuffer input(20000);
    for (auto& b : input)
        b = static_cast<uint8_t>(rng() % 4 == 0 ? 0xE0 + rng() % 16 : rng());
    TempDir dir;
    const auto in = dir.write("random.bin", input);
    const auto expected = dir / "expected.txt";
    // The script applies the same rules in Python: the error handler replaces one byte per error
    // and resumes at the next byte, then every control character other than tab, LF and CR becomes
    // U+FFFD.
    const auto check = runPython(
        "import sys, codecs\n"
        "codecs.register_error('one', lambda e: ('\\ufffd', e.start + 1))\n"
        "t = open(sys.argv[1], 'rb').read().decode('utf-8', 'one')\n"
        "t = ''.join('\\ufffd' if ord(c) < 32 and c not in '\\t\\n\\r' else c for c in t)\n"
        "open(sys.argv[2], 'wb').write(t.encode('utf-8', 'surrogatepass'))\n",
        {in.string(), expected.string()});
    ASSERT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(sanitizeUtf8(input, nullptr), text(readAll(expected)));
}

TEST(TextRepair, XmlEnvelopeIsWellFormedAndGivesTheTextBack)
{
    REQUIRE_TOOL("xmllint");
    TempDir dir;
    // "]]>" would end the CDATA section; U+FFFE and U+FFFF are not XML characters.
    const std::string damaged = "<a>x]]>y</a>\xEF\xBF\xBF\xEF\xBF\xBE <b>\x01 cut";
    const auto result = repairFile(dir.write("data.xml", damaged));
    ASSERT_TRUE(result.outputWritten) << describe(result);
    EXPECT_EQ(fs::path(result.output.path).filename(), "data_repaired.xml");
    EXPECT_DOUBLE_EQ(result.confidence, 0.68);
    // U+FFFF, U+FFFE and the \x01 control are each one replacement, so each three-byte
    // noncharacter counts once rather than once per byte.
    EXPECT_EQ(findAction(result, "sanitize-utf8")->amount, 3u);
    ASSERT_TRUE(hasAction(result, "wrap-recovered-xml"));
    EXPECT_EQ(run("xmllint --noout " + quote(result.output.path)).exitCode, 0);
    // The string value of the envelope's root gives back the text with "]]>" in it, so that
    // sequence has not ended the CDATA section early; xmllint adds the trailing newline.
    const auto content = run("xmllint --xpath 'string(/korvex-recovered)' " + quote(result.output.path));
    EXPECT_EQ(content.output, "<a>x]]>y</a>\xEF\xBF\xBD\xEF\xBF\xBD <b>\xEF\xBF\xBD cut\n");

    // A well-formed XML file gets a single finding and confidence 0.92, the same confidence an
    // empty text file gets below.
    const auto valid = analyzeFile(dir.write("ok.xml", std::string("<ok/>")));
    ASSERT_EQ(valid.findings.size(), 1u);
    EXPECT_EQ(valid.findings[0].message, "XML document is well-formed and is kept unchanged");
    EXPECT_DOUBLE_EQ(valid.confidence, 0.92);
}

TEST(TextRepair, JsonEnvelopeIsValidAndCarriesTheSanitisedText)
{
    TempDir dir;
    // The JSON is cut inside the array, so it cannot be kept as it stands and goes into the
    // envelope.
    const std::string damaged = "{\"a\": \"q\\\"uote\",\n\t\"b\": [1, 2\x00\x02\r";
    const auto result = repairFile(dir.write("cut.json", std::string(damaged.data(), damaged.size() + 0)));
    ASSERT_TRUE(result.outputWritten) << describe(result);
    // end='' keeps print from adding a newline, so the output compares exactly with the sanitised
    // text.
    const auto check = runPython("import json, sys\nprint(json.load(open(sys.argv[1]))['sourceText'], end='')",
                                 {result.output.path});
    ASSERT_EQ(check.exitCode, 0) << check.output;
    uint64_t count = 0;
    EXPECT_EQ(check.output, sanitizeUtf8(bytes(damaged), &count));
    EXPECT_TRUE(hasAction(result, "wrap-recovered-json"));
    EXPECT_EQ(run(python() + " -m json.tool " + quote(result.output.path) + " >/dev/null").exitCode, 0);
}

// The output name is always the stem plus "_repaired" plus the input's own extension, even when
// the first bytes look like a PDF, a ZIP archive or an MPEG frame.
TEST(TextRepair, OutputKeepsTheInputsOwnExtensionWhateverItBeginsWith)
{
    TempDir dir;
    // UTF-16LE "Hello" starts FF FE 48 00, which passes for an MPEG audio frame header.
    ByteBuffer utf16{0xFF, 0xFE};
    for (char16_t c : std::u16string(u"Hello \u4E2D\u6587 \U0001F600")) {
        utf16.push_back(static_cast<uint8_t>(c & 0xFF));
        utf16.push_back(static_cast<uint8_t>(c >> 8));
    }
    struct Case {
        std::string name;
        ByteBuffer input;
        std::string expectedOutput; // empty: only the name is checked
    };
    // The UTF-16 text comes back as UTF-8 without its byte-order mark; the trailing 0xFF in the
    // PDF-looking text is one replaced byte; the last two cases check only the output name.
    const std::vector<Case> cases = {
        {"unicode.txt", utf16, "Hello \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80"},
        {"report.txt", bytes("%PDF-1.4 not really \xFF"), "%PDF-1.4 not really \xEF\xBF\xBD"},
        {"notes.txt", bytes(std::string("PK\x03\x04 text", 9)), ""},
        {"unicode.json", utf16, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = repairFile(dir.write(c.name, c.input));
        ASSERT_TRUE(result.outputWritten) << describe(result);
        const fs::path name(c.name);
        EXPECT_EQ(fs::path(result.output.path).filename().string(),
                  name.stem().string() + "_repaired" + name.extension().string());
        EXPECT_EQ(result.kind, Document);
        if (!c.expectedOutput.empty()) {
            EXPECT_EQ(text(readAll(result.output.path)), c.expectedOutput);
        }
    }
    // For a .json input the decoded text is found in the envelope's sourceText field; print adds
    // the final newline the expected string ends with.
    const auto json = runPython("import json, sys\nprint(json.load(open(sys.argv[1], encoding='utf-8'))['sourceText'])",
                                {(dir / "unicode_repaired.json").string()});
    EXPECT_EQ(json.exitCode, 0) << json.output;
    EXPECT_EQ(json.output, "Hello \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80\n");
    // Analysis still reports that report.txt is not text, although its repair above wrote a text
    // output.
    const auto pdfLike = analyzeFile(dir / "report.txt");
    EXPECT_TRUE(hasFindingStartingWith(pdfLike, "content is not text"));
}

TEST(TextRepair, LegacyEncodedTextIsKeptByteForByte)
{
    TempDir dir;
    // "中文报表" in GBK, as Chinese Windows writes CSV and TXT files.
    const ByteBuffer gbk{0xD6, 0xD0, 0xCE, 0xC4, 0xB1, 0xA8, 0xB1, 0xED, ',', '1', '\r', '\n'};
    const auto result = repairFile(dir.write("table.csv", gbk));
    ASSERT_TRUE(result.outputWritten) << describe(result);
    EXPECT_EQ(readAll(result.output.path), gbk);
    EXPECT_TRUE(hasFindingStartingWith(result, "text is not UTF-8 (legacy encoding)"));
    EXPECT_FALSE(hasAction(result, "sanitize-utf8"));

    // Damaged UTF-8 (a character cut at the end) is still repaired by replacement.
    const auto cut = repairFile(dir.write("cut.txt", std::string("\xE4\xB8\xAD\xE6\x96\x87 ok \xE4\xB8")));
    EXPECT_EQ(findAction(cut, "sanitize-utf8")->amount, 2u);
}

TEST(TextRepair, CodePagesAreKeptButRandomDamageIsReplaced)
{
    TempDir dir;
    const std::vector<std::pair<std::string, std::string>> codePages = {
        {"cp1251", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0! \xDD\xF2\xEE \xF2\xE5\xEA\xF1\xF2.\n"},
        {"cp1252", "Le caf\xE9 \xE9tait tr\xE8s anim\xE9, \xAB \xC7" "a va ? \xBB\n"},
        {"shift-jis", "\x93\xFA\x96{\x8C\xEA\x82\xCC\x83" "e\x83L\x83X\x83g\x82\xC5\x82\xB7\x81" "B\x83" "f\x81[\x83^\x82P\x82Q\x82R\x81" "B\n"},
    };
    // Each code-page line is repeated 20 times; the output must equal the input exactly and be
    // reported as legacy encoding.
    for (const auto& [name, line] : codePages) {
        SCOPED_TRACE(name);
        std::string content;
        for (int i = 0; i < 20; ++i)
            content += line;
        const auto result = repairFile(dir.write(name + ".txt", content));
        ASSERT_TRUE(result.outputWritten) << describe(result);
        EXPECT_EQ(text(readAll(result.output.path)), content);
        EXPECT_TRUE(hasFindingStartingWith(result, "text is not UTF-8 (legacy encoding)"));
    }

    // Random bytes inside ASCII text also fail to decode, but are damage: replaced, enveloped.
    std::string ascii;
    // The loop stops once the text reaches 4096 bytes, so the damage at offset 1000 always lies
    // inside it, and for JSON inside the "note" string, whose opening is 10 bytes long.
    while (ascii.size() < 4096)
        ascii += "Quarterly notes: the quick brown fox jumps over the lazy dog, 42 times.\n";
    const std::string checkUtf8 = "import sys\nopen(sys.argv[1], 'rb').read().decode('utf-8')";
    const std::string checkJson = "import json, sys\nprint(json.load(open(sys.argv[1], encoding='utf-8'))['sourceText'][:9])";
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        for (const auto& [name, damage] : std::vector<std::pair<std::string, size_t>>{{"notes.txt", 512}, {"data.json", 64}}) {
            std::string damaged = name == "data.json" ? "{\"note\": \"" + ascii + "\"}" : ascii;
            // 512 random bytes are written over the text file and 64 over the JSON file, from
            // offset 1000 on.
            for (size_t i = 0; i < damage; ++i)
                damaged[1000 + i] = static_cast<char>(random() & 0xFF);
            const auto result = repairFile(dir.write(name, damaged));
            ASSERT_TRUE(result.outputWritten) << describe(result);
            EXPECT_FALSE(hasFindingStartingWith(result, "text is not UTF-8 (legacy encoding)")) << describe(result);
            EXPECT_TRUE(hasAction(result, "sanitize-utf8"));
            EXPECT_EQ(runPython(checkUtf8, {result.output.path}).exitCode, 0);
            if (name == "data.json") {
                const auto json = runPython(checkJson, {result.output.path});
                EXPECT_EQ(json.exitCode, 0) << json.output;
                // The first 9 characters of sourceText are the undamaged opening of the input, so
                // the JSON went into the envelope; print adds the newline.
                EXPECT_EQ(json.output, "{\"note\": \n");
            }
            // The output is removed before the next round writes an input with the same name.
            fs::remove(result.output.path);
        }
    }
}

TEST(TextRepair, ModesEmptyFilesAndHostileCdataEnds)
{
    TempDir dir;
    // An empty text file is repaired to an empty output with confidence 0.92.
    const auto empty = repairFile(dir.write("empty.txt", std::string()));
    ASSERT_TRUE(empty.outputWritten);
    EXPECT_EQ(fs::file_size(empty.output.path), 0u);
    EXPECT_DOUBLE_EQ(empty.confidence, 0.92);

    // Analyze mode writes neither output nor preview but still lists the replacement it would make
    // for the single NUL.
    const auto nul = repairFile(dir.write("nul.txt", ByteBuffer{0}), Analyze, true);
    EXPECT_FALSE(nul.outputWritten);
    EXPECT_FALSE(nul.previewWritten);
    EXPECT_TRUE(hasAction(nul, "sanitize-utf8"));
    EXPECT_DOUBLE_EQ(nul.confidence, 0.78);

    // Replacing "]]>" in place costs one tail shift per hit; 4 MB of them must pass quickly.
    std::string hostile;
    for (int i = 0; i < 1400000; ++i)
        hostile += "]]>";
    const auto wrapped = wrapRecoveredXml(hostile);
    // The envelope adds a fixed 79 + 23 bytes, and each "]]>" takes 15 bytes in it, 12 more than
    // its own 3.
    EXPECT_EQ(wrapped.size(), 79 + 23 + 1400000 * 15u);
}

TEST(TextRepair, AFewLatinAccentsAreKeptAsTheLegacyEncoding)
{
    // Windows-1252 or Latin-1 text with only a handful of accented letters: each a lone high byte
    // inside a word. Replacing them would turn "Café" into "Caf\uFFFD".
    TempDir dir;
    // Each input holds only lone high bytes inside otherwise ASCII words; the output must equal
    // the input, be reported as legacy encoding and have no replacement.
    for (const auto& [name, content] : std::vector<std::pair<std::string, std::string>>{
             {"menu.csv", "item,price\nCaf\xE9 au lait,3.20\nTea,2.10\n"},
             {"note.txt", "M\xFCller wrote this on Monday.\n"},
             {"two.txt", "\xC9l\xE8ve and na\xEFve.\n"}}) {
        SCOPED_TRACE(name);
        const auto result = repairFile(dir.write(name, content));
        ASSERT_TRUE(result.status.ok) << describe(result);
        ASSERT_TRUE(result.outputWritten);
        EXPECT_EQ(text(readAll(result.output.path)), content);
        EXPECT_TRUE(hasFindingStartingWith(result, "text is not UTF-8 (legacy encoding)")) << describe(result);
        EXPECT_FALSE(hasFindingStartingWith(result, "invalid UTF-8 or NUL bytes can be replaced safely"));
        EXPECT_FALSE(hasAction(result, "sanitize-utf8"));
    }
    // A stray byte next to valid UTF-8 is damaged UTF-8, still replaced.
    const auto mixed = repairFile(dir.write("mixed.txt", std::string("na\xC3\xAFve Caf\xE9\n")));
    EXPECT_TRUE(hasAction(mixed, "sanitize-utf8")) << describe(mixed);
}

TEST(TextRepair, Utf16TextIsRoutedAsTextWhateverItsFirstBytesLookLike)
{
    // "Hi" in UTF-16 with its byte-order mark starts FF FE 48 00, an MPEG audio frame sync.
    TempDir dir;
    const ByteBuffer utf16{0xFF, 0xFE, 'H', 0, 'i', 0, '\n', 0};
    const auto path = dir.write("hello.txt", utf16);
    // Both detectors look past the FF FE opening and take the file as a text document.
    EXPECT_EQ(detectFileKind(path, utf16), Document);
    EXPECT_EQ(detectFormatName(path, utf16), "txt");
    const auto result = repairFile(path);
    ASSERT_TRUE(result.status.ok) << describe(result);
    // The output is the text in UTF-8, with no byte-order mark.
    EXPECT_EQ(text(readAll(result.output.path)), "Hi\n");
}

TEST(TextRepair, SoundXmlAndJsonAreKeptByteForByte)
{
    REQUIRE_TOOL("xmllint");
    TempDir dir;
    ByteBuffer utf16Xml{0xFF, 0xFE};
    for (char16_t c : std::u16string(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r a=\"\u4E2D\"/>")) {
        utf16Xml.push_back(static_cast<uint8_t>(c & 0xFF));
        utf16Xml.push_back(static_cast<uint8_t>(c >> 8));
    }
    // The sound inputs cover declarations, comments, an external DOCTYPE, character references,
    // CDATA holding "]]" without ">", processing instructions, a UTF-8 byte-order mark, UTF-16
    // XML, JSON escapes and exponents, and a top-level JSON scalar with spaces around it.
    const std::vector<std::pair<std::string, ByteBuffer>> sound = {
        {"plain.xml", bytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand -->\n"
                            "<!DOCTYPE note PUBLIC \"-//Korvex//Note 1.0//EN\" \"note.dtd\">\n"
                            "<note id='1' lang=\"en\"><to>A &amp; B &#x4E2D;&#20013;</to><![CDATA[<raw> ]] &]]>"
                            "<?app keep?><empty /><p>\xE4\xB8\xAD</p></note>\n<!-- end -->\n")},
        {"bom.xml", bytes("\xEF\xBB\xBF<a><b/></a>")},
        {"utf16.xml", utf16Xml},
        {"data.json", bytes("{\"a\": [1, -2.5e+3, 0, true, false, null, {}], \"b\": \"q\\\"\\u00e9\\n\xE4\xB8\xAD\","
                            " \"c\": {\"d\": []}}\n")},
        {"scalar.json", bytes(" \"just a string\" ")},
    };
    // The judge loads .json files with json.load and anything else with minidom.
    const std::string judge = "import sys, json, xml.dom.minidom\n"
                              "p = sys.argv[1]\n"
                              "json.load(open(p, 'rb')) if p.endswith('.json') else xml.dom.minidom.parse(p)\n";
    for (const auto& [name, content] : sound) {
        SCOPED_TRACE(name);
        const auto input = dir.write(name, content);
        // The input must pass the judge first, so a failure later in the loop points at the
        // repair.
        ASSERT_EQ(runPython(judge, {input.string()}).exitCode, 0); // sound to begin with
        const auto result = repairFile(input);
        ASSERT_TRUE(result.status.ok) << describe(result);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        EXPECT_EQ(readAll(result.output.path), content);
        // A kept document has no actions, and every finding on it is Info.
        EXPECT_TRUE(result.actions.empty()) << describe(result);
        for (const auto& finding : result.findings)
            EXPECT_EQ(finding.severity, Info) << describe(result);
        EXPECT_EQ(runPython(judge, {result.output.path}).exitCode, 0);
    }

    // What no reader takes as it is still goes into the envelope, which xmllint or json reads.
    std::string deep;
    for (int i = 0; i < 2000; ++i)
        deep += "<d>";
    for (int i = 0; i < 2000; ++i)
        deep += "</d>";
    // Each of these goes into the envelope: internal DTD subsets, crossed or duplicated markup, an
    // undefined entity, two roots, 2000-level nesting, and JSON with a trailing comma, a cut end,
    // a leading zero or single quotes.
    const std::vector<std::pair<std::string, std::string>> unsound = {
        {"entity.xml", "<!DOCTYPE r [<!ENTITY e \"boom\">]><r>&e;</r>"},
        {"subset.xml", "<!DOCTYPE r [<!ELEMENT r ANY>]><r/>"},
        {"crossed.xml", "<a><b></a></b>"},
        {"unknown.xml", "<a>&nbsp;</a>"},
        {"twice.xml", "<a x='1' x='2'/>"},
        {"two-roots.xml", "<a/><b/>"},
        {"deep.xml", deep},
        {"comma.json", "{\"a\": [1, 2,]}"},
        {"cut.json", "{\"a\": [1, 2"},
        {"leading-zero.json", "[01]"},
        {"single.json", "{'a': 1}"},
    };
    for (const auto& [name, content] : unsound) {
        SCOPED_TRACE(name);
        const auto result = repairFile(dir.write(name, content));
        ASSERT_TRUE(result.outputWritten) << describe(result);
        // The envelope kind follows the extension, and the envelope must pass xmllint or
        // json.load.
        EXPECT_TRUE(hasAction(result, name.ends_with(".xml") ? "wrap-recovered-xml" : "wrap-recovered-json"));
        if (name.ends_with(".xml"))
            EXPECT_EQ(run("xmllint --noout " + quote(result.output.path)).exitCode, 0);
        else
            EXPECT_EQ(runPython("import json, sys\njson.load(open(sys.argv[1]))", {result.output.path}).exitCode, 0);
    }
}

// A document declared in an encoding that reads its ASCII bytes as they are is as sound as one
// declared UTF-8: xmllint reads it, and it comes back byte for byte.
TEST(TextRepair, SoundXmlInAnyAsciiReadingEncodingIsKeptByteForByte)
{
    REQUIRE_TOOL("xmllint");
    TempDir dir;
    // Every encoding listed here reads these ASCII-only bytes as they are, so xmllint reads the
    // file, and the repair must take no action and return it unchanged.
    for (const std::string encoding : {"ascii", "US-ASCII", "latin1", "ISO-8859-15", "windows-1252", "Shift_JIS",
                                       "EUC-JP", "GB2312", "KOI8-R"}) {
        SCOPED_TRACE(encoding);
        const std::string content = "<?xml version='1.0' encoding='" + encoding +
                                    "'?>\n<catalog><book id=\"b1\"><title>Notes &amp; Queries</title></book></catalog>\n";
        const auto input = dir.write("books.xml", content);
        ASSERT_EQ(run("xmllint --noout " + quote(input.string())).exitCode, 0); // sound to begin with
        const auto result = repairFile(input);
        ASSERT_TRUE(result.status.ok) << describe(result);
        EXPECT_TRUE(result.actions.empty()) << describe(result);
        EXPECT_EQ(text(readAll(result.output.path)), content);
        EXPECT_EQ(run("xmllint --noout " + quote(result.output.path)).exitCode, 0);
    }
    // UTF-16 declared with its byte order, as the byte-order mark says it.
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "UTF-16LE" : "UTF-16BE");
        // The byte-order mark and the declared byte order agree for each loop pass; a 16-bit unit
        // is written low byte first for little-endian and high byte first otherwise.
        ByteBuffer content = little ? ByteBuffer{0xFF, 0xFE} : ByteBuffer{0xFE, 0xFF};
        const std::u16string text = std::u16string(u"<?xml version=\"1.0\" encoding=\"") + (little ? u"UTF-16LE" : u"UTF-16BE") +
                                    u"\"?><r a=\"\u4E2D\"/>";
        for (char16_t c : text) {
            content.push_back(static_cast<uint8_t>(little ? c & 0xFF : c >> 8));
            content.push_back(static_cast<uint8_t>(little ? c >> 8 : c & 0xFF));
        }
        const auto input = dir.write("wide.xml", content);
        ASSERT_EQ(run("xmllint --noout " + quote(input.string())).exitCode, 0);
        const auto result = repairFile(input);
        ASSERT_TRUE(result.status.ok) << describe(result);
        EXPECT_TRUE(result.actions.empty()) << describe(result);
        EXPECT_EQ(readAll(result.output.path), content);
    }
    // Bytes a reader would not take as they are in the declared encoding still go into the envelope.
    for (const std::string encoding : {"UTF-7", "UTF-16", "IBM037"}) {
        SCOPED_TRACE(encoding);
        const auto result = repairFile(dir.write("odd.xml", "<?xml version='1.0' encoding='" + encoding + "'?><r/>"));
        ASSERT_TRUE(result.outputWritten) << describe(result);
        EXPECT_TRUE(hasAction(result, "wrap-recovered-xml")) << describe(result);
        EXPECT_EQ(run("xmllint --noout " + quote(result.output.path)).exitCode, 0);
    }
}

TEST(TextRepair, ZeroFilledBlocksAreLeftOutNotReplaced)
{
    TempDir dir;
    std::string body;
    while (body.size() < 4500)
        body += "Line " + std::to_string(body.size()) + " of a text that was padded.\n";
    // Padded with zeros to 1 MiB, as a file system leaves a file whose last blocks were never written.
    std::string padded = body;
    // The body is padded to 1,048,576 bytes, so the dropped amount is that size minus the body's
    // length.
    padded.resize(1 << 20, '\0');
    // A zero-filled block inside, and one stray NUL that keeps its replacement.
    const std::string holed = body.substr(0, 2000) + std::string(4096, '\0') + body.substr(2000, 100) + '\0' +
                              body.substr(2100);
    ByteBuffer utf16{0xFF, 0xFE};
    for (char c : std::string("Hi there\n")) {
        utf16.push_back(static_cast<uint8_t>(c));
        utf16.push_back(0);
    }
    // After the byte-order mark (2 bytes) and "Hi there\n" (9 units, 18 bytes), 4076 zero bytes
    // remain to be dropped.
    utf16.resize(4096, 0);
    struct Case {
        std::string name;
        ByteBuffer input;
        std::string expected;
        uint64_t left;
        uint64_t replaced;
    };
    const std::vector<Case> cases = {
        {"padded.txt", bytes(padded), body, padded.size() - body.size(), 0},
        {"holed.csv", bytes(holed), body.substr(0, 2100) + "\xEF\xBF\xBD" + body.substr(2100), 4096, 1},
        {"utf16.txt", utf16, "Hi there\n", 4096 - 2 - 18, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto input = dir.write(c.name, c.input);
        const auto analysis = analyzeFile(input);
        EXPECT_TRUE(hasFindingStartingWith(analysis, "zero-filled blocks are not text")) << describe(analysis);
        const auto result = repairFile(input);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        ASSERT_TRUE(hasAction(result, "drop-zero-runs")) << describe(result);
        EXPECT_EQ(findAction(result, "drop-zero-runs")->amount, c.left);
        // A case with no replacement action is counted as 0 replacements.
        EXPECT_EQ(hasAction(result, "sanitize-utf8") ? findAction(result, "sanitize-utf8")->amount : 0u, c.replaced);
        // Python counts the U+FFFD characters and the UTF-8 length on its own, so the output is
        // checked apart from this test's own comparison.
        const auto judged = runPython("import sys\nt = open(sys.argv[1], encoding='utf-8').read()\n"
                                      "print(t.count('\\ufffd'), len(t.encode('utf-8')))\n",
                                      {result.output.path});
        EXPECT_EQ(judged.output, std::to_string(c.replaced) + " " + std::to_string(c.expected.size()) + "\n");
        EXPECT_EQ(text(readAll(result.output.path)), c.expected);
    }
    // Nothing but zeros is no text at all: no empty file is handed back as a repair.
    ByteBuffer zeros(1 << 20, 0);
    // A file of only zeros is refused with code 40 and no output, not repaired to an empty file.
    const auto none = repairFile(dir.write("zeros.txt", zeros));
    EXPECT_FALSE(none.status.ok) << describe(none);
    EXPECT_EQ(none.status.code, 40);
    EXPECT_EQ(none.status.message, "no recoverable text: the file holds only zero-filled blocks");
    EXPECT_FALSE(none.outputWritten);
}

TEST(TextWellFormed, AgreesWithPythonsParsersOnCutAndShortenedDocuments)
{
    // Every prefix of a document and every copy with one byte left out, judged by expat and by
    // Python's json module in one run.
    const std::vector<std::pair<std::string, std::string>> documents = {
        {"xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n<r a='1' b=\"&lt;&#x41;\"><s>t &amp; u</s>"
                "<![CDATA[ <x> ]]><?pi d?><e/>\xE4\xB8\xAD</r>\n"},
        // (With a document type, expat leaves unknown entities to the external subset; here they
        // are refused, so that document holds none.)
        {"xml", "<!DOCTYPE r PUBLIC \"-//K//R 1.0//EN\" 'http://x/r.dtd' ><r/>"},
        {"json", "{\"a\": [1, -2.5e+3, 0, true, false, null, {}], \"b\": \"q\\\"\\u00e9\\n\xE4\xB8\xAD\", \"c\": {\"d\": []}}"},
    };
    TempDir dir;
    for (const auto& [kind, document] : documents) {
        SCOPED_TRACE(document);
        std::vector<std::string> variants;
        // The size + 1 prefixes run from the empty string to the whole document, and the size
        // one-byte deletions follow, so there are 2 × size + 1 variants.
        for (size_t n = 0; n <= document.size(); ++n)
            variants.push_back(document.substr(0, n));
        for (size_t n = 0; n < document.size(); ++n)
            variants.push_back(document.substr(0, n) + document.substr(n + 1));
        std::string ours;
        for (size_t i = 0; i < variants.size(); ++i) {
            const ByteView view(reinterpret_cast<const uint8_t*>(variants[i].data()), variants[i].size());
            ours += (kind == "xml" ? isWellFormedXml(view) : isValidJson(view)) ? '1' : '0';
            // Each variant is written as v<index> so that one Python run can judge them all in the
            // same order.
            dir.write("v" + std::to_string(i), variants[i]);
        }
        const auto python = runPython(
            "import sys, json, xml.parsers.expat\n"
            "kind, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])\n"
            "out = ''\n"
            "for i in range(count):\n"
            "    data = open(folder + '/v' + str(i), 'rb').read()\n"
            "    try:\n"
            "        if kind == 'xml':\n"
            "            xml.parsers.expat.ParserCreate().Parse(data, True)\n"
            "        else:\n"
            "            json.loads(data.decode('utf-8'))\n"
            "        out += '1'\n"
            "    except Exception:\n"
            "        out += '0'\n"
            "print(out, end='')\n",
            {kind, dir.path().string(), std::to_string(variants.size())});
        ASSERT_EQ(python.exitCode, 0) << python.output;
        // For a document with no newline, find gives npos and npos + 1 wraps to 0, so the
        // declaration is empty, every variant starts with it, and every result is compared.
        const std::string declaration = document.substr(0, document.find('\n') + 1);
        for (size_t i = 0; i < variants.size(); ++i) {
            uint64_t replaced = 0;
            sanitizeUtf8(bytes(variants[i]), &replaced);
            if (replaced != 0)
                continue; // the checks are given sanitised text only
            // Stricter than expat only about the version number of a declaration ("10", "1.").
            const bool declarationChanged = kind == "xml" && variants[i].rfind(declaration, 0) != 0;
            if (ours[i] == '1' || !declarationChanged) {
                EXPECT_EQ(ours[i], python.output[i]) << "'" << variants[i] << "'";
            }
        }
    }

    // Nesting deeper than any real document is refused at once, not followed.
    EXPECT_FALSE(isValidJson(bytes(std::string(4 << 20, '['))));
    std::string deep;
    for (int i = 0; i < 1 << 20; ++i)
        deep += "<a>";
    EXPECT_FALSE(isWellFormedXml(bytes(deep)));
}
