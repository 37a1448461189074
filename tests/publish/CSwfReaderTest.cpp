#include "SwfClipBuilder.h"
#include "publish/components/CSwfTagDefineButton2.h"
#include "publish/components/CSwfTagDefineShape.h"
#include "publish/components/CSwfTagEditText.h"
#include "publish/components/CSwfTagPlaceObject2.h"
#include "publish/components/CSwfTagStaticText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <random>

namespace {

using Bytes = SwfClipBuilder::Bytes;
using B = SwfClipBuilder;

CSwfTag* TagAt(const CSwf& swf, int i) {
    return swf.GetTags()[i];
}

uint16_t IdOf(const CSwfTag* tag) {
    auto* withId = dynamic_cast<const CSwfTagWithID*>(tag);
    return withId != nullptr ? withId->GetID() : 0;
}

WSTRING Wide(const char* text) {
    WSTRING out;
    out.FromUTF8(text);
    return out;
}

// A movie with a bitmap, a shape filled with it, a font and its info, a text, a button, a
// field, a sprite placing the shape with its init actions, and linkage names.
Bytes RichMovie(uint16_t secondStylesBitmap = 1) {
    B b;
    b.Tag(69, {0x08, 0, 0, 0});                                    // FileAttributes
    b.Tag(77, B::String("<x/>"));                                  // Metadata
    b.Tag(20, B::Bitmap(1, 0x11));                                 // DefineBitsLossless
    b.Tag(32, B::BitmapShape(2, {1, 0xFFFF}, secondStylesBitmap)); // DefineShape3
    b.Tag(48, B::Join({B::Word(3), {0, 0, 0, 0}}));                // DefineFont2
    b.Tag(13, B::Join({B::Word(3), {1, 'A', 0}}));                 // DefineFontInfo
    ODSwfStream text;                                              // DefineText2
    text.WriteWord(4);
    text.WriteRect(SRECT{0, 100, 0, 100});
    text.WriteMatrix(nullptr);
    text.WriteByte(1);
    text.WriteByte(1);
    text.WriteByte(0x88); // font and height
    text.WriteWord(3);
    text.WriteWord(240);
    text.WriteByte(1);
    text.WriteBits(0, 1);
    text.WriteBits(0, 1);
    text.FlushBits();
    text.WriteByte(0x80); // no font
    text.WriteByte(0);
    text.WriteByte(0);
    b.Tag(33, text);
    ODSwfStream button; // DefineButton2
    button.WriteWord(5);
    button.WriteByte(0);
    button.WriteWord(10); // to the condition actions
    button.WriteByte(0x0F);
    button.WriteWord(2);
    button.WriteWord(1);
    button.WriteMatrix(nullptr);
    button.WriteByte(0); // colour transform without terms
    button.WriteByte(0);
    button.WriteWord(0); // the last condition action: on release, no actions
    button.WriteWord(0x0008);
    button.WriteByte(0);
    b.Tag(34, button);
    ODSwfStream field; // DefineEditText
    field.WriteWord(6);
    field.WriteRect(SRECT{0, 20, 0, 20});
    field.WriteWord(0x0001);
    field.WriteWord(3);
    field.WriteWord(240);
    field.WriteByte(0); // no variable
    b.Tag(37, field);
    ODSwfStream sprite; // DefineSprite placing the shape, then End
    sprite.WriteWord(7);
    sprite.WriteWord(1);
    sprite.AppendTag(26, 5, nullptr);
    sprite.WriteByte(0x02);
    sprite.WriteWord(1);
    sprite.WriteWord(2);
    sprite.AppendTag(1, 0, nullptr);
    sprite.AppendTag(0, 0, nullptr);
    b.Tag(39, sprite);
    b.Tag(59, B::Join({B::Word(7), {0x07, 0}})); // DoInitAction
    b.Tag(56, B::Join({B::Word(2), B::Word(7), B::String("Clip"), B::Word(2), B::String("Shape")}));
    b.Tag(76, B::Join({B::Word(2), B::Word(0), B::String("Zero"), B::Word(5), B::String("Clip")}));
    b.Tag(26, {0x01, 1, 0}); // PlaceObject2 moving depth 1
    b.Tag(1, {});
    b.Tag(0, {});
    return b.Movie();
}

} // namespace

// Each tag as "code id refs": the id read, and the ids that its records and styles name.
std::vector<std::string> DescribeTags(const CSwf& swf) {
    std::vector<std::string> lines;
    for (int i = 0; i < swf.GetTags().GetLength(); ++i) {
        const CSwfTag* tag = TagAt(swf, i);
        auto* withId = dynamic_cast<const CSwfTagWithID*>(tag);
        std::string line =
            std::to_string(tag->GetCode()) + " " + (withId ? std::to_string(withId->GetID()) : "-");
        std::vector<uint16_t> refs;
        if (auto* shape = dynamic_cast<const CSwfTagDefineShape*>(tag)) {
            for (const ShapeRecord* block = shape->GetStyles(); block != nullptr; block = block->next) {
                for (const SwfFillStyle& fill : block->fills) {
                    if ((fill.type & 0x40) != 0) {
                        refs.push_back(fill.bitmapId);
                    }
                }
                for (const SwfLineStyle& lineStyle : block->lines) {
                    if ((lineStyle.type & 0x40) != 0) {
                        refs.push_back(lineStyle.bitmapId);
                    }
                }
            }
        } else if (auto* text = dynamic_cast<const CSwfTagStaticText*>(tag)) {
            for (const SwfTextRecord* r = text->GetRecords(); r != nullptr; r = r->next) {
                if ((r->first & 0x08) != 0) {
                    refs.push_back(r->fontId);
                }
            }
        } else if (auto* button = dynamic_cast<const CSwfTagDefineButton2*>(tag)) {
            for (const SwfButtonRecord* r = button->GetRecords(); r != nullptr; r = r->next) {
                refs.push_back(r->characterId);
            }
        } else if (auto* field = dynamic_cast<const CSwfTagEditText*>(tag)) {
            if ((field->GetFlags() & 0x0001) != 0) {
                refs.push_back(field->GetFontID());
            }
        }
        line += " ";
        for (size_t r = 0; r < refs.size(); ++r) {
            line += (r > 0 ? "," : "") + std::to_string(refs[r]);
        }
        lines.push_back(line);
    }
    return lines;
}

// The same description from yaswfp, a Python reader of the format, for the tags our reader
// records. Tags it cannot parse come out as "code ?".
constexpr const char* kPeerScript = R"(
import sys
from yaswfp import swfparser as p
codes = {v: k for k, v in p.TAG_NAMES.items()}
def bitmaps(styles):
    out = []
    for s in styles:
        fill = getattr(s, "Color", None) if getattr(s, "HasFillFlag", 0) else s
        if fill is not None and hasattr(fill, "BitmapId"):
            out.append(fill.BitmapId)
    return out
def refs(t):
    if t.name.startswith("DefineShape"):
        out = bitmaps(t.Shapes.FillStyles.FillStyles) + bitmaps(t.Shapes.LineStyles.LineStyles)
        for r in t.Shapes.ShapeRecords:
            if getattr(r, "StateNewStyles", 0):
                out += bitmaps(r.FillStyles.FillStyles) + bitmaps(r.LineStyles.LineStyles)
        return out
    if t.name.startswith("DefineText"):
        return [r.FontID for r in t.TextRecords if r.StyleFlagsHasFont]
    if t.name == "DefineButton2":
        return [c.CharacterId for c in t.Characters]
    if t.name == "DefineEditText":
        return [t.FontID] if hasattr(t, "FontID") else []
    return []
def walk(tags):
    for t in tags:
        code = codes[t.name]
        if code in (56, 69, 76, 77):
            continue
        if type(t).__name__ in ("UnknownObject", "FailingObject"):
            print(code, "?")
            continue
        ident = next((getattr(t, a) for a in ("CharacterID", "ShapeId", "ButtonId", "FontID", "CharacterId")
                      if hasattr(t, a)), "-")
        print(code, ident, ",".join(str(r) for r in refs(t)))
        if t.name == "DefineSprite":
            walk(t.ControlTags)
    print(0, "-", "")
swf = p.parsefile(sys.argv[1])
walk(swf.tags)
)";

TEST(CSwfReader, ReadsTagsAsAnotherReaderOfTheFormatDoes) {
    const char* python = "/usr/bin/python3";
    if (std::system((std::string(python) + " -c 'import yaswfp' >/dev/null 2>&1").c_str()) != 0) {
        GTEST_SKIP() << "python3-yaswfp is not installed";
    }
    char folder[] = "/tmp/orvex-swfclipXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string script = std::string(folder) + "/peer.py";
    std::ofstream(script) << kPeerScript;
    // The peer does not follow a second styles block of a shape: one movie without it.
    const Bytes plain = RichMovie(0);
    for (const Bytes& movie : {plain, B::Compress(plain)}) {
        const std::string path = std::string(folder) + "/clip.bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(movie.data()), long(movie.size()));
        std::vector<std::string> peer;
        FILE* out = popen((std::string(python) + " " + script + " " + path + " 2>&1").c_str(), "r");
        ASSERT_NE(out, nullptr);
        char line[512];
        while (fgets(line, sizeof line, out) != nullptr) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
                text.pop_back();
            }
            peer.push_back(text);
        }
        EXPECT_EQ(pclose(out), 0);
        auto swf = B::Read(movie);
        ASSERT_NE(swf, nullptr);
        std::vector<std::string> ours = DescribeTags(*swf);
        ASSERT_EQ(ours.size(), peer.size());
        int compared = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            SCOPED_TRACE(peer[i]);
            std::string mine = ours[i];
            while (!mine.empty() && mine.back() == ' ') {
                mine.pop_back();
            }
            if (peer[i].ends_with(" ?")) {
                EXPECT_EQ(mine.substr(0, mine.find(' ')), peer[i].substr(0, peer[i].find(' ')));
            } else {
                EXPECT_EQ(mine, peer[i]);
                ++compared;
            }
        }
        EXPECT_GE(compared, 10);
    }
    std::filesystem::remove_all(folder);
}

TEST(CSwfReader, ReadsHeaderAndSkipsTagsThatNeedNoTag) {
    auto swf = B::Read(RichMovie());
    ASSERT_NE(swf, nullptr);
    EXPECT_EQ(swf->GetFrameRate(), 12);
    EXPECT_EQ(swf->GetFrameCount(), 1);
    EXPECT_EQ(swf->GetFrameRect().xmax, 11000);
    EXPECT_EQ(swf->GetFrameRect().ymax, 8000);
    std::vector<int> codes;
    for (int i = 0; i < swf->GetTags().GetLength(); ++i) {
        codes.push_back(TagAt(*swf, i)->GetCode());
    }
    // FileAttributes, Metadata and the linkage tags leave nothing; both Ends are recorded.
    EXPECT_EQ(codes, (std::vector<int>{20, 32, 48, 13, 33, 34, 37, 39, 26, 1, 0, 59, 26, 1, 0}));
}

TEST(CSwfReader, CompressedMovieGivesTheSameTagsAsItsPlainForm) {
    const Bytes plain = RichMovie();
    auto a = B::Read(plain);
    auto b = B::Read(B::Compress(plain));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::memcmp(b->GetBuffer(), "FWS", 3), 0);
    EXPECT_EQ(b->GetLength(), plain.size());
    ASSERT_EQ(a->GetTags().GetLength(), b->GetTags().GetLength());
    for (int i = 0; i < a->GetTags().GetLength(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TagAt(*a, i)->GetCode(), TagAt(*b, i)->GetCode());
        EXPECT_EQ(IdOf(TagAt(*a, i)), IdOf(TagAt(*b, i)));
        EXPECT_EQ(TagAt(*a, i)->GetChecksum(), TagAt(*b, i)->GetChecksum());
    }
    EXPECT_EQ(std::memcmp(a->GetBuffer(), b->GetBuffer(), plain.size()), 0);
}

TEST(CSwfReader, ChecksumsIgnoreCapturedIds) {
    B b;
    b.Tag(20, B::Bitmap(1, 0x11));
    b.Tag(20, B::Bitmap(9, 0x11));
    b.Tag(20, B::Bitmap(10, 0x12));
    b.Tag(32, B::BitmapShape(2, {1}, 9));
    b.Tag(32, B::BitmapShape(3, {9}, 1));
    b.Tag(0, {});
    auto swf = B::Read(b.Movie());
    ASSERT_NE(swf, nullptr);
    EXPECT_EQ(TagAt(*swf, 0)->GetChecksum(), TagAt(*swf, 1)->GetChecksum());
    EXPECT_NE(TagAt(*swf, 0)->GetChecksum(), TagAt(*swf, 2)->GetChecksum());
    EXPECT_EQ(TagAt(*swf, 3)->GetChecksum(), TagAt(*swf, 4)->GetChecksum());
    // Both blocks' bitmap ids are captured, the one after the new styles included.
    auto* shape = dynamic_cast<CSwfTagDefineShape*>(TagAt(*swf, 3));
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetStyles()->next, nullptr);
    EXPECT_EQ(shape->GetStyles()->fills[0].bitmapId, 1);
    EXPECT_EQ(shape->GetStyles()->next->fills[0].bitmapId, 9);
    EXPECT_EQ(shape->Dependencies(), (std::vector<CSwfTag*>{TagAt(*swf, 0), TagAt(*swf, 1)}));
    EXPECT_EQ(shape->GetLength(), 0u);
}

TEST(CSwfReader, ShapeBlocksKeepTheLayoutRead) {
    B b;
    b.Tag(32, B::BitmapShape(2, {1, 0xFFFF}, 1));
    b.Tag(0, {});
    auto swf = B::Read(b.Movie());
    ASSERT_NE(swf, nullptr);
    auto* shape = dynamic_cast<CSwfTagDefineShape*>(TagAt(*swf, 0));
    ASSERT_NE(shape, nullptr);
    // Header, id and bounds, then per block the styles as written and the raw records: the
    // pieces cover the body without gap or overlap.
    const uint8_t* bodyEnd = shape->GetTagStart() + shape->GetTagLength();
    const ShapeRecord* first = shape->GetStyles();
    const ShapeRecord* second = first->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->next, nullptr);
    EXPECT_EQ(first->fills.size(), 2u);
    EXPECT_EQ(first->fills[1].bitmapId, 0xFFFF);
    EXPECT_EQ(first->fills[0].matrix.a, 0x140000);
    EXPECT_EQ(second->raw + second->rawLength, bodyEnd);
    EXPECT_LT(first->raw + first->rawLength, second->raw);
    // The second block's raw part starts with its index-bits byte.
    EXPECT_EQ(second->raw[0], 0x10);
    EXPECT_EQ(shape->Dependencies().size(), 0u);
}

TEST(CSwfReader, ShapeStyleCountsAndLineFlags) {
    // 255 fills: one byte for code 2, the byte 255 and a 16-bit count otherwise.
    for (uint8_t code : {2, 22, 32}) {
        SCOPED_TRACE(int(code));
        const bool alpha = code == 32;
        ODSwfStream s;
        s.WriteWord(1);
        s.WriteRect(SRECT{0, 20, 0, 20});
        s.WriteByte(255);
        if (code != 2) {
            s.WriteWord(255);
        }
        for (int i = 0; i < 255; ++i) {
            s.WriteByte(0);
            s.WriteByte(uint32_t(i));
            s.WriteWord(0x0201);
            if (alpha) {
                s.WriteByte(0x80);
            }
        }
        s.WriteByte(0);
        s.WriteByte(0);
        s.WriteByte(0);
        B b;
        b.Tag(code, s);
        b.Tag(0, {});
        auto swf = B::Read(b.Movie());
        auto* shape = dynamic_cast<CSwfTagDefineShape*>(TagAt(*swf, 0));
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(shape->GetStyles()->fills.size(), 255u);
        EXPECT_EQ(shape->GetStyles()->fills[254].red, 254);
        EXPECT_EQ(shape->GetStyles()->fills[254].alpha, alpha ? 0x80 : 255);
    }

    // A DefineShape4 line: 16-bit flags (end cap in the second byte), miter limit and a focal
    // gradient fill.
    ODSwfStream s;
    s.WriteWord(1);
    s.WriteRect(SRECT{0, 20, 0, 20});
    s.WriteRect(SRECT{1, 19, 1, 19});
    s.WriteByte(0x01);
    s.WriteByte(0);
    s.WriteByte(1);
    s.WriteWord(40);
    s.WriteWord(0x0228);
    s.WriteWord(0x0300);
    s.WriteByte(0x13);
    s.WriteMatrix(nullptr);
    GRADIENT gradient{};
    gradient.count = 2;
    gradient.hasAlpha = true;
    gradient.focalPoint = 0x40;
    gradient.records[1] = {255, 1, 2, 3, 4};
    s.WriteGradient(gradient, true);
    s.WriteByte(0);
    s.WriteByte(0);
    B b;
    b.Tag(83, s);
    b.Tag(0, {});
    auto swf = B::Read(b.Movie());
    auto* shape = dynamic_cast<CSwfTagDefineShape*>(TagAt(*swf, 0));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetEdgeBounds().xmax, 19);
    EXPECT_EQ(shape->GetShapeFlags(), 0x01);
    const SwfLineStyle& line = shape->GetStyles()->lines.at(0);
    EXPECT_EQ(line.width, 40);
    EXPECT_EQ(line.flags, 0x0228);
    EXPECT_EQ(line.miterLimit, 0x0300);
    EXPECT_EQ(line.type, 0x13);
    EXPECT_EQ(line.gradient.focalPoint, 0x40);
    EXPECT_EQ(line.gradient.records[1].alpha, 4);
}

TEST(CSwfReader, OddTagCountsItsOwnLastByteOnly) {
    auto checksumOfFirst = [](uint8_t last, uint8_t following) {
        B b;
        b.Tag(12, {1, 2, last}); // 2 + 3 bytes: odd
        b.Tag(12, {following, 0});
        b.Tag(0, {});
        auto swf = B::Read(b.Movie());
        return TagAt(*swf, 0)->GetChecksum();
    };
    EXPECT_EQ(checksumOfFirst(7, 1), checksumOfFirst(7, 200));
    EXPECT_EQ(uint16_t(checksumOfFirst(9, 1) - checksumOfFirst(7, 1)), 2);
}

TEST(CSwfReader, RegistersDependenciesAttachmentsAndTagBytes) {
    const Bytes movie = RichMovie();
    auto swf = B::Read(movie);
    ASSERT_NE(swf, nullptr);
    CSwfTag* bitmap = TagAt(*swf, 0);
    CSwfTag* shape = TagAt(*swf, 1);
    CSwfTag* font = TagAt(*swf, 2);
    CSwfTag* info = TagAt(*swf, 3);
    auto* text = dynamic_cast<CSwfTagStaticText*>(TagAt(*swf, 4));
    auto* button = dynamic_cast<CSwfTagDefineButton2*>(TagAt(*swf, 5));
    auto* field = dynamic_cast<CSwfTagEditText*>(TagAt(*swf, 6));
    CSwfTag* sprite = TagAt(*swf, 7);
    ASSERT_TRUE(text && button && field);

    EXPECT_EQ(shape->Dependencies(), (std::vector<CSwfTag*>{bitmap, bitmap}));
    EXPECT_EQ(info->Dependencies(), (std::vector<CSwfTag*>{font}));
    EXPECT_EQ(font->Attached(), (std::vector<CSwfTag*>{info}));
    EXPECT_TRUE(text->IsText2());
    EXPECT_EQ(text->GetRecords()->fontId, 3);
    ASSERT_NE(text->GetRecords()->next, nullptr);
    EXPECT_EQ(text->GetRecords()->next->fontId, 0);
    EXPECT_EQ(text->Dependencies(), (std::vector<CSwfTag*>{font}));
    EXPECT_EQ(button->GetRecords()->characterId, 2);
    EXPECT_EQ(button->Dependencies(), (std::vector<CSwfTag*>{shape}));
    EXPECT_EQ(field->GetFontID(), 3);
    EXPECT_EQ(field->Dependencies(), (std::vector<CSwfTag*>{font}));

    // A sprite lists its inner tags, End included, then its init actions; it stays the
    // definition of its id.
    ASSERT_EQ(sprite->Dependencies().size(), 4u);
    EXPECT_EQ(sprite->Dependencies()[0], TagAt(*swf, 8));
    EXPECT_EQ(sprite->Dependencies()[2]->GetCode(), 0);
    EXPECT_EQ(sprite->Dependencies()[3]->GetCode(), 59);
    EXPECT_EQ(swf->GetDefinedTag(7), sprite);
    EXPECT_EQ(TagAt(*swf, 8)->Dependencies(), (std::vector<CSwfTag*>{shape}));

    // Every tag keeps its whole bytes, ids zeroed; the body ends where the tag ends.
    for (int i = 0; i < swf->GetTags().GetLength(); ++i) {
        const CSwfTag* tag = TagAt(*swf, i);
        EXPECT_GE(tag->GetTagStart(), swf->GetBuffer());
        EXPECT_LE(tag->GetTagStart() + tag->GetTagLength(), swf->GetBuffer() + swf->GetLength());
        EXPECT_EQ(tag->GetChecksum() == CSwfTag::Checksum(tag->GetTagStart(), tag->GetTagLength()),
                  tag != sprite);
    }
    EXPECT_EQ(bitmap->GetTagStart()[6], 0);
    EXPECT_EQ(bitmap->GetTagStart()[7], 0);
}

TEST(CSwfReader, LinkageNames) {
    auto swf = B::Read(RichMovie());
    ASSERT_NE(swf, nullptr);
    CSwfTag* sprite = TagAt(*swf, 7);
    WSTRING name;
    // A shape is never linked; id 0 registers nothing.
    EXPECT_FALSE(swf->GetExportedAssetName(2, name));
    EXPECT_EQ(swf->GetNamedTag(Wide("Shape")), nullptr);
    EXPECT_EQ(swf->GetNamedTag(Wide("Zero")), nullptr);
    // "Clip" stays with the first id, while both ids carry the name.
    EXPECT_EQ(swf->GetNamedTag(Wide("Clip")), sprite);
    EXPECT_EQ(swf->GetNamedTag(Wide("clip")), nullptr);
    ASSERT_TRUE(swf->GetExportedAssetName(7, name));
    EXPECT_TRUE(name == Wide("Clip"));
    ASSERT_TRUE(swf->GetExportedAssetName(5, name));
    EXPECT_TRUE(name == Wide("Clip"));
    // The name's bytes join the sprite's checksum.
    const uint8_t clip[] = {'C', 'l', 'i', 'p', 0};
    EXPECT_EQ(sprite->GetChecksum(),
              uint16_t(CSwfTag::Checksum(sprite->GetTagStart(), sprite->GetTagLength()) +
                       CSwfTag::Checksum(clip, 5)));
}

TEST(CSwfReader, LinkageNamesDecodeUtf8) {
    B b;
    b.Tag(20, B::Bitmap(1, 0));
    b.Tag(56, B::Join({B::Word(1), B::Word(1),
                       B::String("Gr\xC3\xBC\xC3\x9F"
                                 "e")}));
    b.Tag(0, {});
    auto swf = B::Read(b.Movie());
    ASSERT_NE(swf, nullptr);
    const unsigned short expected[] = {'G', 'r', 0xFC, 0xDF, 'e', 0};
    EXPECT_EQ(swf->GetNamedTag(WSTRING(expected)), TagAt(*swf, 0));
}

TEST(CSwfReader, PlacementsWithAndWithoutCharacter) {
    auto swf = B::Read(RichMovie());
    ASSERT_NE(swf, nullptr);
    auto* inner = dynamic_cast<CSwfTagPlaceObject2*>(TagAt(*swf, 8));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetID(), 2);
    EXPECT_EQ(inner->GetDepth(), 1);
    EXPECT_EQ(inner->GetLength(), 0u);
    CSwfTag* plain = TagAt(*swf, 12);
    EXPECT_EQ(dynamic_cast<CSwfTagWithID*>(plain), nullptr);
    EXPECT_EQ(plain->GetLength(), 3u);
    EXPECT_EQ(plain->GetData()[0], 0x01);
}

TEST(CSwfReader, RefusesWhatIsNotAMovie) {
    const Bytes good = RichMovie();
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes shortLength = good;
    B::SetLength(shortLength, 20);
    Bytes badSignature = good;
    badSignature[0] = 'G';
    Bytes tooLong = good;
    B::SetLength(tooLong, uint32_t(good.size() + 1));
    Bytes compressedTooLong = B::Compress(good);
    B::SetLength(compressedTooLong, uint32_t(1032 * (compressedTooLong.size() - 8) + 8 + 8 + 1));
    Bytes huge = good;
    B::SetLength(huge, 0xFFFFFFFF);
    const Case cases[] = {
        {"seven bytes", Bytes(good.begin(), good.begin() + 7)},
        {"length 20", shortLength},
        {"signature", badSignature},
        {"longer than the file", tooLong},
        {"longer than zlib can inflate", compressedTooLong},
        {"4 GB", huge},
        {"4 GB compressed", B::Compress(huge)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(B::Read(c.bytes), nullptr);
    }
}

TEST(CSwfReader, BodyThatDoesNotInflateGivesNoTags) {
    Bytes compressed = B::Compress(RichMovie());
    Bytes corrupt = compressed;
    corrupt[10] ^= 0xFF;
    corrupt[11] ^= 0xFF;
    Bytes truncated(compressed.begin(), compressed.begin() + long(compressed.size() / 2));
    for (const Bytes* bytes : {&corrupt, &truncated}) {
        auto swf = B::Read(*bytes);
        ASSERT_NE(swf, nullptr);
        EXPECT_EQ(swf->GetTags().GetLength(), 0);
        EXPECT_EQ(std::memcmp(swf->GetBuffer(), "FWS", 3), 0);
    }
}

TEST(CSwfReader, TruncatedTagsKeepWhatWasRead) {
    const Bytes good = RichMovie();
    auto whole = B::Read(good);
    ASSERT_NE(whole, nullptr);
    // Every prefix, its length fixed to match: never a read outside the buffer, and the tags
    // read are a prefix of the whole movie's.
    for (size_t size = 21; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        Bytes cut(good.begin(), good.begin() + long(size));
        B::SetLength(cut, uint32_t(size));
        auto swf = B::Read(cut);
        ASSERT_NE(swf, nullptr);
        ASSERT_LE(swf->GetTags().GetLength(), whole->GetTags().GetLength());
    }
}

TEST(CSwfReader, MalformedBodiesAreLeftOut) {
    B b;
    b.Tag(20, B::Bitmap(1, 0));
    b.Tag(32, B::Join({B::Word(2), {0x08, 0x00, 0xFF, 0xFF, 0xFF}})); // 65535 fills in 0 bytes
    b.Tag(33, B::Join({B::Word(3), {0x08, 0x00, 0x00, 1, 1, 0x88}})); // record runs out
    b.Tag(34, B::Join({B::Word(4), {0, 0}}));                         // no action offset
    b.Tag(6, {1});                                                    // no room for an id
    b.Tag(56, B::Join({B::Word(9), B::Word(1), {'N', 'o', 'N', 'u', 'l'}}));
    b.Tag(39,
          B::Join({B::Word(5), B::Word(1), {0x3F, 0x03, 0xFF, 0xFF, 0xFF, 0x7F}})); // inner header too long
    b.Tag(1, {});
    b.Tag(0, {});
    auto swf = B::Read(b.Movie());
    ASSERT_NE(swf, nullptr);
    std::vector<int> codes;
    for (int i = 0; i < swf->GetTags().GetLength(); ++i) {
        codes.push_back(TagAt(*swf, i)->GetCode());
    }
    EXPECT_EQ(codes, (std::vector<int>{20, 39, 1, 0}));
    WSTRING name;
    EXPECT_FALSE(swf->GetExportedAssetName(1, name));
}

TEST(CSwfReader, DeeplyNestedSpritesAndRandomDamageEndSafely) {
    // Sprites nested far beyond any real movie.
    Bytes inner = {0, 0};
    for (int depth = 0; depth < 200; ++depth) {
        ODSwfStream s;
        s.WriteWord(uint16_t(depth + 1));
        s.WriteWord(1);
        for (uint8_t byte : inner) {
            s.WriteByte(byte);
        }
        ODSwfStream tag;
        tag.AppendTag(39, s.Size(), &s);
        inner = B::BytesOf(tag);
    }
    B nested;
    nested.Tag(39, Bytes(inner.begin() + 6, inner.end()));
    nested.Tag(0, {});
    EXPECT_NE(B::Read(nested.Movie()), nullptr);

    const Bytes good = RichMovie();
    std::mt19937 random(42);
    for (int round = 0; round < 2000; ++round) {
        Bytes damaged = good;
        const int flips = 1 + int(random() % 8);
        for (int i = 0; i < flips; ++i) {
            damaged[21 + random() % (damaged.size() - 21)] = uint8_t(random());
        }
        auto swf = B::Read(damaged);
        ASSERT_NE(swf, nullptr);
        EXPECT_FALSE(B::HasDependencyCycle(*swf));
    }
}

TEST(CSwfReader, NothingInsideASpriteDependsOnIt) {
    auto placeSelf = [](uint16_t placed) {
        ODSwfStream s;
        s.AppendTag(26, 5, nullptr);
        s.WriteByte(0x02);
        s.WriteWord(1);
        s.WriteWord(placed);
        s.AppendTag(0, 0, nullptr);
        return SwfClipBuilder::BytesOf(s);
    };
    ODSwfStream inner; // sprite 8 places sprite 7, which holds it
    inner.AppendTag(39, 4 + 7, nullptr);
    inner.WriteWord(8);
    inner.WriteWord(1);
    for (uint8_t byte : placeSelf(7)) {
        inner.WriteByte(byte);
    }
    B b;
    b.Tag(20, B::Bitmap(7, 0));
    b.Tag(39, B::Join({B::Word(7), B::Word(1), placeSelf(7), B::BytesOf(inner)}));
    b.Tag(26, {0x02, 2, 0, 7, 0}); // a later placement does find the sprite
    b.Tag(0, {});
    auto swf = B::Read(b.Movie());
    ASSERT_NE(swf, nullptr);
    EXPECT_FALSE(B::HasDependencyCycle(*swf));
    CSwfTag* sprite = TagAt(*swf, 1);
    EXPECT_EQ(swf->GetDefinedTag(7), sprite);
    EXPECT_TRUE(sprite->Dependencies()[0]->Dependencies().empty());
    EXPECT_EQ(TagAt(*swf, swf->GetTags().GetLength() - 2)->Dependencies(), (std::vector<CSwfTag*>{sprite}));
}

TEST(CSwfReader, InitForExportClearsWrittenFlags) {
    auto swf = B::Read(RichMovie());
    ASSERT_NE(swf, nullptr);
    EXPECT_EQ(swf->GetJPEGTables(), nullptr);
    for (int i = 0; i < swf->GetTags().GetLength(); ++i) {
        TagAt(*swf, i)->SetWritten(true);
    }
    swf->InitForExport();
    for (int i = 0; i < swf->GetTags().GetLength(); ++i) {
        EXPECT_FALSE(TagAt(*swf, i)->IsWritten());
    }
}

TEST(CSwfReader, WithoutParsingKeepsHeaderOnly) {
    auto swf = B::Read(RichMovie(), 0);
    ASSERT_NE(swf, nullptr);
    EXPECT_EQ(swf->GetTags().GetLength(), 0);
    EXPECT_EQ(swf->GetFrameRate(), 12);
}
