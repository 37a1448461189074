#include "DocumentFixture.h"
#include "framework/archive/CMemFile.h"
#include "framework/exceptions/CArchiveException.h"
#include "model/objects/TransactionDescriptor.h"
#include "raster/Geometry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using TransactionDescriptorTest = DocumentFixture;

std::u16string Str(const CString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.GetAsUniCharStr()),
                          size_t(text.GetLength()));
}

const unsigned short* U(const char16_t* text) {
    return reinterpret_cast<const unsigned short*>(text);
}

TEST_F(TransactionDescriptorTest, TheTableHasOneRowPerEditTypeAndATerminator) {
    std::set<int> types;
    int emptyTemplates = 0;
    const EditTypeInfo* row = gEditTypeInfo;
    for (; row->type != -1; ++row) {
        EXPECT_TRUE(types.insert(row->type).second) << "row " << row->type << " twice";
        emptyTemplates += row->scriptTemplate[0] == 0 ? 1 : 0;
        // A PNG flag exactly where there is an icon.
        EXPECT_EQ((row->flags & TransactionDescriptor::kPngIcon) != 0, row->iconID != 0) << row->type;
        EXPECT_EQ(std::string(row->undoKey).rfind("$$$/", 0), 0u) << row->type;
    }
    EXPECT_EQ(types.size(), 415u);
    EXPECT_EQ(*types.begin(), 0);
    EXPECT_EQ(*types.rbegin(), 414);
    EXPECT_EQ(emptyTemplates, 138);
    EXPECT_EQ(row->undoKey, nullptr);
    EXPECT_EQ(row->flags, 0u);

    std::set<int> phantoms;
    for (row = gEditTypeInfo; row->type != -1; ++row)
        if (row->flags & TransactionDescriptor::kPhantom)
            phantoms.insert(row->type);
    EXPECT_EQ(phantoms, (std::set<int>{13, 17, 57, 241, 267, 268, 347}));
}

TEST_F(TransactionDescriptorTest, DefaultsTypesAndTheirRows) {
    TransactionDescriptor none;
    EXPECT_EQ(Str(none.GetUndoString()), u"???");
    EXPECT_EQ(none.GetEditType(), 0);
    EXPECT_TRUE(none.GetJavascript().IsEmpty());
    EXPECT_FALSE(none.CanExecute(nullptr));

    TransactionDescriptor copy(23);
    EXPECT_EQ(Str(copy.GetUndoString()), u"Copy");
    EXPECT_EQ(Str(copy.GetJavascript()), u"ox.getDocumentDOM().clipCopy();");
    copy.SetType(9999);
    EXPECT_EQ(copy.GetEditType(), 23) << "a type without a row is ignored";
    EXPECT_EQ(Str(copy.GetUndoString()), u"Copy");
    EXPECT_EQ(copy.GetIconID(), 25183);

    copy.SetType(12);
    EXPECT_TRUE(copy.GetJavascript().IsEmpty());
    EXPECT_FALSE(copy.CanExecute(nullptr));
    EXPECT_FALSE(copy.IsRepeatable());

    // Assignment brings a new type; the cached row must not answer for it.
    TransactionDescriptor phantom(13);
    copy = TransactionDescriptor(23);
    EXPECT_FALSE(copy.IsPhantomEdit());
    copy = phantom;
    EXPECT_TRUE(copy.IsPhantomEdit());
}

TEST_F(TransactionDescriptorTest, UserStringsMarkPercentages) {
    TransactionDescriptor alpha(47);
    CString shown;
    alpha.GetUserString(shown);
    EXPECT_EQ(Str(shown), u"Instance Alpha");
    alpha.SetArguments(1, 50);
    alpha.GetUserString(shown);
    EXPECT_EQ(Str(shown), u"Instance Alpha: 50%");

    TransactionDescriptor tint(49);
    tint.SetArguments(2, uint32_t(0xFF0000FF), 30);
    tint.GetUserString(shown);
    EXPECT_EQ(Str(shown), u"Instance Tint: '#ff0000'%, 30");
}

TEST_F(TransactionDescriptorTest, ArgumentsFillTheTemplateAndReadBack) {
    TransactionDescriptor stroke(94);
    stroke.SetArguments(1, 2.25);
    EXPECT_EQ(Str(stroke.GetJavascript()), u"ox.getDocumentDOM().setStrokeSize(2.25);");
    TransactionDescriptor move(171);
    move.SetArguments(1, 200L, -30L);
    EXPECT_EQ(Str(move.GetJavascript()), u"ox.getDocumentDOM().moveSelectionBy({x:10, y:-1.5});");
    EXPECT_EQ(Str(move.GetDisplayArguments()), u"{x:10, y:-1.5}");

    // Optional directives are left out when no value is given.
    TransactionDescriptor paste(24);
    paste.SetArguments(0);
    EXPECT_EQ(Str(paste.GetJavascript()), u"ox.getDocumentDOM().clipPaste();");
    paste.SetArguments(1, 1);
    EXPECT_EQ(Str(paste.GetJavascript()), u"ox.getDocumentDOM().clipPaste(true);");

    TransactionDescriptor rect(14);
    rect.SetArguments(1, 20L, 400L, -20L, 60L);
    EXPECT_EQ(Str(rect.GetJavascript()),
              u"ox.getDocumentDOM().setSelectionRect({left:1, top:-1, right:20, bottom:3});");

    // Strings are escaped in the script and plain in the display list.
    TransactionDescriptor layer(131);
    const char16_t* name = u"it's \"a\"\\b\nc";
    layer.SetArguments(7, U(u"normal"), U(name), 1, 0, uint32_t(0x80336699), 2, 1);
    EXPECT_NE(Str(layer.GetJavascript()).find(u"l.name='it\\'s \\\"a\\\"\\\\b\\nc';"), std::u16string::npos);
    EXPECT_NE(Str(layer.GetJavascript()).find(u"l.color='#99663380';"), std::u16string::npos);
    EXPECT_NE(Str(layer.GetDisplayArguments()).find(name), std::u16string::npos);
    CString type;
    CString readName;
    int locked = -1;
    int visible = -1;
    uint32_t color = 0;
    int height = 0;
    int outline = -1;
    EXPECT_EQ(layer.GetArguments(7, &type, &readName, &locked, &visible, &color, &height, &outline), 7);
    EXPECT_EQ(Str(type), u"normal");
    EXPECT_EQ(Str(readName), name);
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(color, 0x80336699u);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(outline, 1);

    TransactionDescriptor transform(185);
    transform.SetArguments(4, 1.5, -0.25, 0.000001, 2.0);
    double v[4] = {};
    EXPECT_EQ(transform.GetArguments(4, &v[0], &v[1], &v[2], &v[3]), 4);
    EXPECT_DOUBLE_EQ(v[0], 1.5);
    EXPECT_DOUBLE_EQ(v[1], -0.25);
    EXPECT_DOUBLE_EQ(v[2], 0.000001);
    EXPECT_DOUBLE_EQ(v[3], 2.0);

    TransactionDescriptor trace(36);
    trace.SetArguments(4, 100, -8, U(u"normal"), U(u"many corners"));
    int threshold = 0;
    int area = 0;
    CString fit;
    CString corners;
    EXPECT_EQ(trace.GetArguments(4, &threshold, &area, &fit, &corners), 4);
    EXPECT_EQ(threshold, 100);
    EXPECT_EQ(area, -8);
    EXPECT_EQ(Str(corners), u"many corners");

    // A script that does not match its template reads as far as it matches.
    move.SetJavascript(U(u"ox.getDocumentDOM().moveSelectionBy(garbage"));
    SPOINT point{7, 7};
    EXPECT_EQ(move.GetArguments(1, &point), 1);
    EXPECT_EQ(point.x, 7);
}

TEST_F(TransactionDescriptorTest, LaterEditsFoldIntoTheStepByMergeKind) {
    TransactionDescriptor first(171);
    first.SetArguments(1, 20L, 0L);
    TransactionDescriptor second(171);
    second.SetArguments(1, 0L, 40L);
    first.Merge(&second);
    EXPECT_EQ(Str(first.GetDisplayArguments()), u"{x:1, y:2}");

    TransactionDescriptor text(160);
    text.SetArguments(1, U(u"ab"));
    TransactionDescriptor more(160);
    more.SetArguments(1, U(u"c"));
    text.Merge(&more);
    EXPECT_EQ(Str(text.GetDisplayArguments()), u"abc");

    TransactionDescriptor alpha(47);
    alpha.SetArguments(1, 30000);
    TransactionDescriptor alphaMore(47);
    alphaMore.SetArguments(1, 30000);
    alpha.Merge(&alphaMore);
    EXPECT_EQ(Str(alpha.GetDisplayArguments()), u"-5536") << "the sum is kept to 16 bits";

    // Corner radii keep the last value of the run.
    TransactionDescriptor radius(330);
    radius.SetArguments(2, U(u"topLeftRadius"), 4.0);
    TransactionDescriptor radiusMore(330);
    radiusMore.SetArguments(2, U(u"topLeftRadius"), 9.0);
    radius.Merge(&radiusMore);
    EXPECT_EQ(Str(radius.GetJavascript()),
              u"ox.getDocumentDOM().setRectangleObjectProperty('topLeftRadius', 9)");

    TransactionDescriptor scale(185);
    scale.SetArguments(4, 2.0, 0.0, 0.0, 2.0);
    TransactionDescriptor scaleMore(185);
    scaleMore.SetArguments(4, 1.5, 0.0, 0.0, 0.5);
    scale.Merge(&scaleMore);
    EXPECT_EQ(Str(scale.GetDisplayArguments()), u"3, 0, 0, 1");

    // Other kinds become one compound step; phantom steps never do.
    TransactionDescriptor all(10);
    TransactionDescriptor remove(30);
    all.Merge(&remove);
    EXPECT_EQ(all.GetEditType(), 6);
    EXPECT_EQ(Str(all.GetJavascript()),
              u"ox.getDocumentDOM().selectAll();\nox.getDocumentDOM().deleteSelection();");
    TransactionDescriptor phantom(13);
    TransactionDescriptor otherPhantom(17);
    phantom.Merge(&otherPhantom);
    EXPECT_EQ(phantom.GetEditType(), 13);

    // A sealed step takes nothing more into its arguments.
    TransactionDescriptor sealed(171);
    sealed.SetArguments(1, 20L, 0L);
    sealed.Seal();
    sealed.Merge(&second);
    EXPECT_EQ(sealed.GetEditType(), 6);
}

TEST_F(TransactionDescriptorTest, MergeExceptionsKeepStepsApart) {
    struct Case {
        int type;
        const char16_t* mine;
        const char16_t* later;
        bool apart;
    };
    const Case cases[] = {
        {11, nullptr, nullptr, true},
        {158, nullptr, nullptr, true},
        {54, u"redPercent", u"redPercent", false},
        {54, u"redPercent", u"greenPercent", true},
        {171, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TransactionDescriptor mine(c.type);
        TransactionDescriptor later(c.type);
        if (c.mine != nullptr) {
            mine.SetArguments(2, U(c.mine), 10);
            later.SetArguments(2, U(c.later), 20);
        }
        EXPECT_EQ(mine.MergeException(&later), c.apart);
    }
}

TEST_F(TransactionDescriptorTest, RunCommandShowsThePlainPath) {
    TransactionDescriptor run =
        TransactionDescriptor::GetRunCommandDescriptor(CString(u"/tmp/Bob's tool.js"));
    EXPECT_EQ(run.GetEditType(), 7);
    EXPECT_EQ(Str(run.GetJavascript()), u"ox.runCommand('/tmp/Bob\\'s tool.js');");
    EXPECT_EQ(Str(run.GetUndoString()), u"/tmp/Bob's tool.js");
    EXPECT_TRUE(run.GetDisplayArguments().IsEmpty());
}

TEST_F(TransactionDescriptorTest, StrokeStyleNames) {
    for (int type = -1; type <= 5; ++type)
        EXPECT_EQ(TransactionDescriptor::ConvertStringToStrokeType(
                      TransactionDescriptor::ConvertStrokeTypeToString(type)),
                  type);
    EXPECT_TRUE(TransactionDescriptor::ConvertStrokeTypeToString(9).IsEmpty());
    EXPECT_EQ(TransactionDescriptor::ConvertStringToStrokeType(CString(u"wavy")), 0);
}

std::vector<BYTE> ClipBytes(const TransactionDescriptor& descriptor) {
    CMemFile file;
    descriptor.WriteClipFile(file);
    const unsigned long length = file.GetLength();
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + length);
    free(data);
    return bytes;
}

TEST_F(TransactionDescriptorTest, ClipRecordsRoundTripAndRejectWhatDoesNotFit) {
    TransactionDescriptor alpha(47);
    alpha.SetArguments(1, 50);
    alpha.Seal();
    std::vector<BYTE> bytes = ClipBytes(alpha);
    {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        TransactionDescriptor read;
        read.ReadClipFile(file);
        EXPECT_EQ(Str(read.GetUndoString()), Str(alpha.GetUndoString()));
        EXPECT_EQ(Str(read.GetDisplayArguments()), u"50");
        EXPECT_EQ(Str(read.GetJavascript()), Str(alpha.GetJavascript()));
        EXPECT_TRUE(read.IsSealed());
        EXPECT_EQ(read.GetEditType(), 47);
        EXPECT_EQ(ClipBytes(read), bytes);
    }

    // Records from another process: a length beyond the data, or data cut short.
    std::vector<BYTE> huge = bytes;
    huge[0] = huge[1] = huge[2] = huge[3] = 0xFF;
    for (const std::vector<BYTE>& bad : {huge, std::vector<BYTE>(bytes.begin(), bytes.end() - 2),
                                         std::vector<BYTE>(bytes.begin(), bytes.begin() + 6)}) {
        std::vector<BYTE> copy = bad;
        CMemFile file(copy.data(), UINT(copy.size()));
        TransactionDescriptor read(23);
        try {
            read.ReadClipFile(file);
            ADD_FAILURE() << "a bad record was read";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
            e->Delete();
        }
        EXPECT_EQ(read.GetEditType(), 23) << "nothing is taken from a bad record";
    }
}

} // namespace
