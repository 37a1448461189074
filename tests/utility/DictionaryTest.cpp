#include "utility/strings/labkit/Dictionary.h"
#include "utility/strings/labkit_private/ByteCursor.h"
#include "utility/strings/labkit_private/Dictionary.h"
#include "utility/strings/labkit_private/EscapeSequences.h"
#include "utility/strings/labkit_private/FastArray.h"
#include "utility/strings/labkit_private/HashTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using labkit_private::HashFunc;

namespace {

using Entries = std::vector<std::pair<std::string, std::u16string>>;

std::u16string Text(const labkit::ZString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.GetData()), s.GetLength());
}

class Writer {
public:
    explicit Writer(bool bigEndian = false) : m_bigEndian(bigEndian) {}
    void U8(uint8_t v) { m_bytes.push_back(char(v)); }
    void U16(uint16_t v) {
        m_bigEndian ? (U8(uint8_t(v >> 8)), U8(uint8_t(v))) : (U8(uint8_t(v)), U8(uint8_t(v >> 8)));
    }
    void U32(uint32_t v) {
        if (m_bigEndian) {
            U16(uint16_t(v >> 16)), U16(uint16_t(v));
        } else {
            U16(uint16_t(v)), U16(uint16_t(v >> 16));
        }
    }
    void Bytes(const std::string& s) { m_bytes += s; }
    void Units(const std::u16string& s) {
        for (char16_t u : s) {
            U16(u);
        }
    }
    void Header(uint8_t major, uint8_t minor, uint8_t encoding) {
        Bytes("ZString Binary Format");
        U8(major), U8(minor), U8(encoding);
    }
    const std::string& Get() const { return m_bytes; }

private:
    bool m_bigEndian;
    std::string m_bytes;
};

uint32_t Bucket(const std::string& key) {
    return HashFunc(reinterpret_cast<const uint8_t*>(key.data()), uint32_t(key.size()));
}

// Entries grouped by bucket, keeping file order within a bucket.
std::map<uint32_t, std::vector<size_t>> ByBucket(const Entries& entries) {
    std::map<uint32_t, std::vector<size_t>> buckets;
    for (size_t i = 0; i < entries.size(); ++i) {
        buckets[Bucket(entries[i].first)].push_back(i);
    }
    return buckets;
}

std::string Version10(const Entries& entries) {
    Writer w;
    w.Header(1, 0, 0);
    auto buckets = ByBucket(entries);
    w.U16(uint16_t(buckets.size() + 1));
    uint32_t offset = 0;
    for (const auto& [bucket, indices] : buckets) {
        w.U16(uint16_t(bucket)), w.U32(offset);
        for (size_t i : indices) {
            offset += uint32_t(8 + entries[i].first.size() + 2 * entries[i].second.size());
        }
    }
    w.U16(0), w.U32(offset);
    for (const auto& [bucket, indices] : buckets) {
        for (size_t i : indices) {
            w.U32(uint32_t(entries[i].first.size())), w.Bytes(entries[i].first);
            w.U32(uint32_t(2 * entries[i].second.size())), w.Units(entries[i].second);
        }
    }
    return w.Get();
}

std::string Version15(const Entries& entries) {
    Writer w(true);
    w.Header(1, 5, 0);
    auto buckets = ByBucket(entries);
    w.U32(uint32_t(buckets.size()));
    uint32_t words = 0;
    for (const auto& [bucket, indices] : buckets) {
        words += uint32_t(2 * indices.size());
        w.U32(words);
    }
    for (const auto& [bucket, indices] : buckets) {
        for (size_t i : indices) {
            w.U32(uint32_t(entries[i].first.size())), w.U32(uint32_t(2 * entries[i].second.size()));
        }
    }
    for (const auto& [bucket, indices] : buckets) {
        w.U16(uint16_t(bucket));
    }
    for (const auto& [bucket, indices] : buckets) {
        for (size_t i : indices) {
            w.Bytes(entries[i].first), w.Units(entries[i].second);
        }
    }
    return w.Get();
}

std::string Version2(const Entries& entries, uint32_t base, bool bigEndian, uint8_t minor = 1) {
    Writer w(bigEndian);
    w.Header(2, minor, 0);
    if (minor >= 1) {
        w.U8(bigEndian ? 1 : 0);
    }
    w.U32(5), w.Bytes("notes");
    w.U32(base);
    w.U8('Y');
    w.U32(uint32_t(entries.size())), w.U32(uint32_t(entries.size()));
    auto buckets = ByBucket(entries);
    w.U32(uint32_t(buckets.size()));
    std::string keyPool;
    Writer values(bigEndian);
    for (const auto& [key, value] : entries) {
        keyPool += key;
        values.Units(value);
    }
    w.U32(uint32_t(keyPool.size())), w.U32(uint32_t(values.Get().size()));
    uint32_t offset = 0;
    for (const auto& e : entries) {
        w.U32(offset), offset += uint32_t(e.first.size());
    }
    for (const auto& e : entries) {
        w.U16(uint16_t(e.first.size()));
    }
    offset = 0;
    for (const auto& e : entries) {
        w.U32(offset), offset += uint32_t(2 * e.second.size());
    }
    for (const auto& e : entries) {
        w.U16(uint16_t(2 * e.second.size()));
    }
    w.Bytes(keyPool), w.Bytes(values.Get());
    for (const auto& [bucket, indices] : buckets) {
        w.U16(uint16_t(bucket));
    }
    for (const auto& [bucket, indices] : buckets) {
        w.U32(uint32_t(indices.size()));
    }
    for (const auto& [bucket, indices] : buckets) {
        for (size_t i : indices) {
            w.U32(uint32_t(i));
        }
    }
    w.U32(0);
    return w.Get();
}

std::string Utf16File(const std::u16string& text, bool bigEndian) {
    Writer w(bigEndian);
    w.U16(0xFEFF);
    w.Units(text);
    return w.Get();
}

void Read(labkit::Dictionary& d, const std::string& bytes) {
    std::istringstream in(bytes);
    d.Read(&in);
}

std::u16string Look(const labkit::Dictionary& d, const char* literal) {
    return Text(d.Lookup(literal));
}

} // namespace

TEST(DictionaryTest, RecordsSplitIntoKeyAndValue) {
    struct Case {
        std::u16string line;
        bool ok;
        std::string key;
        std::u16string value;
    } cases[] = {
        {u"$$$/IDS_PI_PROC_PIXELS=px", true, "/IDS_PI_PROC_PIXELS", u"px"},
        {u"\"$$$/IDS_PI_PROC_PIXELS=px\"", true, "/IDS_PI_PROC_PIXELS", u"px"},
        {u"/IDS_PI_PROC_PIXELS=px", true, "/IDS_PI_PROC_PIXELS", u"px"},
        {u"$$$/IDS_PICOBJWARN=@0=@1, layer=@2", true, "/IDS_PICOBJWARN", u"@0=@1, layer=@2"},
        {u"$$$/A", true, "/A", u""},
        {u"=x", true, "", u"x"},
        {u"$$/A=x", false, "", u""},
        {u"\"$$$/Q=say \\\"hi\\\" now\" trailing", true, "/Q", u"say \"hi\" now"},
        {u"junk \"$$$/open=unterminated", true, "/open", u"unterminated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        std::string key;
        std::u16string value;
        ASSERT_EQ(labkit_private::Dictionary::ParseEntry(c.line, key, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(key, c.key);
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(DictionaryTest, EscapesConvertAndNeverLengthen) {
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"eval(^Qv^Q)", u"eval(\"v\")"},
        {u"^^ and \\\\", u"^ and \\"},
        {u"end^", u"end^"},
        {u"^x^e", u"^x^e"},
        {u"a\\tb\\nc", u"a\tb\nc"},
        {u"#{lsaquo}Tab#{rsaquo}", u"\u2039Tab\u203A"},
        {u"#{U+2026}#{u2026}#{2026}", u"\u2026\u2026\u2026"},
        {u"#{eacute}#{yen}#{plusmn}#{ouml}#{zwnj}", u"\u00E9\u00A5\u00B1\u00F6\u200C"},
        {u"#{endl}#{cr}#{tab}#{lf}", u"\r\r\t\n"},
        {u"#{nope} #{U+} #{12345} #{}", u"#{nope} #{U+} #{12345} #{}"},
        {u"#{a}", u"\n"},
        {u"x#{a", u"x#{a"},
        {u"#{euro", u"#{euro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
        std::u16string text = c.in;
        labkit_private::ConvertEscapeSequences(text);
        EXPECT_EQ(text, c.out);
        EXPECT_LE(text.size(), c.in.size());
    }
}

TEST(DictionaryTest, TextFilesInEveryEncodingLoad) {
    const std::u16string records = u"$$$/A=first\r\n\"$$$/B=b^Q\"\n$$$/A=second\n";
    std::string multibyte = "$$$/A=first\r\n\"$$$/B=b^Q\"\n$$$/A=second\n";
    for (const std::string& file : {Utf16File(records, false), Utf16File(records, true), multibyte}) {
        labkit::Dictionary d;
        Read(d, file);
        EXPECT_TRUE(d.IsValid());
        EXPECT_EQ(Look(d, "$$$/A=default"), u"second");
        EXPECT_EQ(Look(d, "$$$/B"), u"b\"");
    }
    // A mark then an unquoted record; and a file shorter than the binary signature.
    labkit::Dictionary d;
    Read(d, Utf16File(u"/K=v", false));
    Read(d, "$$$/S=s");
    EXPECT_EQ(Look(d, "$$$/K"), u"v");
    EXPECT_EQ(Look(d, "$$$/S"), u"s");
}

TEST(DictionaryTest, EntriesWrittenAsTextReadBack) {
    const std::u16string value = u"line\rtwo \"q\"\nend";
    labkit_private::DictionaryEntry entry(
        reinterpret_cast<const uint8_t*>("/W"), 2,
        UnicodeRun(reinterpret_cast<const unsigned short*>(value.data()), uint32_t(value.size())));
    std::ostringstream out;
    out.write("\xFF\xFE", 2);
    EXPECT_EQ(entry.Serialize(out, false, nullptr), 0u);
    labkit::Dictionary d;
    Read(d, out.str());
    EXPECT_TRUE(d.IsValid());
    EXPECT_EQ(Look(d, "$$$/W"), value);
}

TEST(DictionaryTest, MalformedRecordMarksNotValidAndLoadingGoesOn) {
    labkit::Dictionary d;
    Read(d, "$$$/A=a\n$$/bad=x\n$$$/C=c\n");
    EXPECT_FALSE(d.IsValid());
    EXPECT_EQ(Look(d, "$$$/A"), u"a");
    EXPECT_EQ(Look(d, "$$$/C"), u"c");
    labkit::Dictionary none;
    none.Read(nullptr);
    EXPECT_FALSE(none.IsValid());
}

TEST(DictionaryTest, LookupFallsBackToTheDefaultText) {
    labkit::Dictionary d;
    EXPECT_EQ(Look(d, "$$$/IDS_PI_PROC_PIXELS=px"), u"px");
    EXPECT_EQ(Look(d, "/IDS_PI_PROC_PIXELS"), u"");
    EXPECT_EQ(Look(d, "$$$/X=caf\xE9"), u"caf\u00E9");
    EXPECT_EQ(Look(d, "$$$/X=eval(^Qv^Q)"), u"eval(\"v\")");
    EXPECT_EQ(Look(d, "$$/X=y"), u"");
    EXPECT_EQ(Look(d, ""), u"");
    EXPECT_TRUE(d.Lookup(nullptr).IsEmpty());
    labkit::EncodingInfo utf8{1};
    EXPECT_EQ(Text(d.Lookup("$$$/X=caf\xC3\xA9", &utf8)), u"caf\u00E9");
}

TEST(DictionaryTest, VersionOneFilesChainEarlierEntriesFirst) {
    const Entries first = {{"/A", u"a1"}, {"/A", u"a2"}, {"/B", u"b"}, {"/C", u"c\u20AC"}};
    for (const std::string& file : {Version10(first), Version15(first)}) {
        labkit::Dictionary d;
        Read(d, file);
        EXPECT_TRUE(d.IsValid());
        EXPECT_EQ(Look(d, "$$$/A"), u"a1");
        EXPECT_EQ(Look(d, "$$$/C"), u"c\u20AC");
        // Binary values get no escape conversion.
        Read(d, Version15({{"/A", u"later^Q"}}));
        EXPECT_EQ(Look(d, "$$$/A"), u"later^Q");
        EXPECT_EQ(Look(d, "$$$/B"), u"b");
    }
}

TEST(DictionaryTest, VersionTwoReadsTheSameInEitherByteOrder) {
    const Entries entries = {{"/A", u"alpha"}, {"/B", u"\u03B2"}, {"/IDS_LONG_KEY_NAME", u"long"}};
    for (bool bigEndian : {false, true}) {
        labkit::Dictionary d;
        Read(d, Version2(entries, 0, bigEndian));
        EXPECT_TRUE(d.IsValid());
        EXPECT_EQ(Look(d, "$$$/A=x"), u"alpha");
        EXPECT_EQ(Look(d, "$$$/B=x"), u"\u03B2");
        EXPECT_EQ(Look(d, "$$$/IDS_LONG_KEY_NAME=x"), u"long");
        EXPECT_EQ(Look(d, "$$$/missing=fallback"), u"fallback");
    }
    labkit::Dictionary host;
    Read(host, Version2(entries, 0, false, 0));
    EXPECT_EQ(Look(host, "$$$/A"), u"alpha");
    // A version without a body loads nothing and stays valid.
    labkit::Dictionary unknown;
    Writer w;
    w.Header(3, 0, 0);
    Read(unknown, w.Get());
    EXPECT_TRUE(unknown.IsValid());
}

TEST(DictionaryTest, VersionTwoFilesMergeByBaseId) {
    labkit_private::Dictionary d;
    auto read = [&](const std::string& bytes) {
        std::istringstream in(bytes);
        d.Read(&in);
    };
    auto look = [&](const char* literal) { return Text(d.Lookup(literal, nullptr)); };
    read(Version2({{"/A", u"a"}, {"/B", u"b"}, {"/C", u"c"}, {"/D", u"d"}, {"/E", u"e"}}, 0, false));
    // A complete file over it replaces the values of shared keys and adds its new ones.
    read(Version2({{"/A", u"A-long-replacement"}, {"/B", u"B"}, {"/F", u"f"}}, 0, true));
    EXPECT_EQ(look("$$$/A"), u"A-long-replacement");
    EXPECT_EQ(look("$$$/B"), u"B");
    EXPECT_EQ(look("$$$/C"), u"c");
    EXPECT_EQ(look("$$$/F"), u"f");
    // A base id that does not fit adds nothing and is no error.
    read(Version2({{"/G", u"g"}}, 7, false));
    EXPECT_EQ(look("$$$/G=none"), u"none");
    EXPECT_TRUE(d.IsValid());
    // A continuing file, then text records into the segment store.
    read(Version2({{"/H", u"h"}}, 8, false));
    EXPECT_EQ(look("$$$/H"), u"h");
    read("$$$/C=text c\n$$$/T=new");
    EXPECT_TRUE(d.UsesSegmentStore());
    EXPECT_EQ(look("$$$/C"), u"text c");
    EXPECT_EQ(look("$$$/T"), u"new");
    EXPECT_TRUE(d.IsValid());
}

TEST(DictionaryTest, AddedEntriesFillSegmentsOfAHundred) {
    auto* store = labkit_private::FastArray::Make();
    store->AddReference();
    for (int i = 0; i < 101; ++i) {
        std::string key = "/K" + std::to_string(i);
        char16_t value = char16_t('a' + i % 26);
        EXPECT_EQ(store->Add(reinterpret_cast<const uint8_t*>(key.data()), uint32_t(key.size()),
                             reinterpret_cast<const uint8_t*>(&value), 2, nullptr, 0),
                  i);
    }
    EXPECT_EQ(store->GetSegmentCount(), 2u);
    EXPECT_EQ(store->GetIdTotal(), 101u);
    char key[8];
    uint32_t length = 0;
    EXPECT_FALSE(store->GetData(100, key, 4, length));
    EXPECT_EQ(key[0], 0);
    ASSERT_TRUE(store->GetData(100, key, sizeof(key), length));
    EXPECT_STREQ(key, "/K100");
    EXPECT_FALSE(store->validId(101));
    EXPECT_TRUE(store->GetValue(101).IsEmpty());
    // Accelerators: given with a known key, they attach to its entry.
    const char16_t accel[] = u"^A";
    store->Add(reinterpret_cast<const uint8_t*>("/K3"), 3, reinterpret_cast<const uint8_t*>(u"x"), 2,
               reinterpret_cast<const uint8_t*>(accel), 4);
    EXPECT_EQ(store->GetAccelerator(3).GetLength(), 2u);
    store->RemoveReference();
}

// A hostile file: every cut of a valid file and random damage must load safely. Cuts inside a
// body mark the dictionary not valid.
TEST(DictionaryTest, DamagedBinaryFilesStayInBounds) {
    const Entries entries = {{"/A", u"alpha"}, {"/B", u"beta"}, {"/C", u"gamma"}, {"/D", u""}};
    std::mt19937 random(11);
    for (const std::string& file : {Version10(entries), Version15(entries), Version2(entries, 0, true)}) {
        for (size_t cut = 21; cut < file.size(); ++cut) {
            labkit::Dictionary d;
            Read(d, file.substr(0, cut));
            EXPECT_FALSE(d.IsValid()) << cut;
            EXPECT_EQ(Look(d, "$$$/Z=z"), u"z");
        }
        for (int round = 0; round < 400; ++round) {
            std::string damaged = file;
            for (int flips = 1 + int(random() % 4); flips > 0; --flips) {
                size_t at = 21 + random() % (damaged.size() - 21);
                damaged[at] = char(random() % 3 == 0 ? 0xFF : random());
            }
            labkit::Dictionary d;
            Read(d, damaged);
            Look(d, "$$$/A=x");
            Look(d, "$$$/C=x");
        }
    }
}

TEST(DictionaryTest, DamagedVersionTwoLimitsAreMalformed) {
    // A listed id beyond the entry count.
    std::string file = Version2({{"/A", u"a"}}, 0, false);
    // The id list is the last 4 bytes before the accelerator count.
    file[file.size() - 8] = 5;
    labkit::Dictionary d;
    Read(d, file);
    EXPECT_FALSE(d.IsValid());
    EXPECT_EQ(Look(d, "$$$/A=fallback"), u"fallback");
}
