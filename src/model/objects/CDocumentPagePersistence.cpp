#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/objects/CStringZ.h"
#include "model/document/CZadozuDoc.h"
#include "model/geometry/Shape.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CPicFrame.h"
#include "model/objects/CPicLayer.h"
#include "model/objects/CPicPage.h"
#include "model/objects/CPicShape.h"
#include "model/objects/VersionedString.h"
#include "utility/strings/MBCString.h"

#include <cstring>
#include <memory>

const int CDocumentPage::verArray[14][2] = {{12, 5}, {13, 6}, {14, 6}, {15, 6}, {16, 6}, {17, 6}, {18, 7},
                                            {19, 7}, {20, 7}, {21, 7}, {22, 7}, {23, 8}, {24, 9}, {25, 10}};

namespace {

constexpr int kMaxKeyLength = 31;
constexpr int kScreenVersion = 23; // the first version that knows screen pages

bool IsKeyCharacter(unsigned short c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

CString LoadedText(const char* literal) {
    CStringZ text;
    text.LoadString(literal);
    return CString(text.GetAsUniCharStr());
}

} // namespace

int CDocumentPage::GetVersionForStore(const CArchive& ar) {
    const CZadozuDoc* doc = dynamic_cast<const CZadozuDoc*>(ar.m_pDocument);
    if (!doc || doc->GetOxaVersionForSaveAs() < verArray[0][1])
        return kNewestRecordVersion;
    int version = kNewestRecordVersion;
    for (const auto& pair : verArray) {
        if (pair[1] > doc->GetOxaVersionForSaveAs())
            break;
        version = pair[0];
    }
    return version;
}

void CDocumentPage::SerializeCString(CArchive& ar, int version, CString& text) {
    SerializeVersionedCString(ar, version, text, m_UnicodeOXAVersion, kNewestRecordVersion);
}

void CDocumentPage::WriteString(CArchive& ar, int version, const unsigned short* key) {
    int length = 0;
    while (length < kMaxKeyLength && key[length])
        ++length;
    if (version >= m_UnicodeOXAVersion) {
        ar << uint8_t(length);
        for (int i = 0; i < length; ++i)
            ar << uint16_t(key[i]);
        return;
    }
    // The older form counts the terminating zero among the bytes, but a count above 31 is never
    // read back: a key of 31 characters goes without it, which readers accept as well.
    MBCString bytes(CString(key, length));
    if (bytes.size() < size_t(kMaxKeyLength))
        bytes.push_back('\0');
    ar << uint8_t(bytes.size());
    ar.Write(bytes.data(), UINT(bytes.size()));
}

int CDocumentPage::ReadString(CArchive& ar, int version, unsigned short* key) {
    uint8_t count = 0;
    ar >> count;
    if (count < 1 || count > kMaxKeyLength)
        AfxThrowArchiveException(3);
    int length = count;
    std::memset(key, 0, sizeof(unsigned short) * (kMaxKeyLength + 1));
    if (version >= m_UnicodeOXAVersion) {
        for (int i = 0; i < count; ++i) {
            uint16_t unit = 0;
            ar >> unit;
            key[i] = unit;
        }
    } else {
        char bytes[kMaxKeyLength + 1] = {};
        if (ar.Read(bytes, count) != count)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        MBCString text;
        text.assign(bytes);
        CString converted;
        text.getCString(converted);
        if (converted.GetLength() == count - 1)
            --length;
        for (int i = 0; i < converted.GetLength() && i < kMaxKeyLength; ++i)
            key[i] = converted.GetAsUniCharStr()[i];
    }
    for (int i = 0; i < length; ++i)
        if (!IsKeyCharacter(key[i]))
            AfxThrowArchiveException(3);
    if (key[length] != 0)
        AfxThrowArchiveException(3);
    return length;
}

bool CDocumentPage::AllowSerialize(CArchive& ar) {
    return !(m_symbolType == kScreen && GetVersionForStore(ar) < kScreenVersion);
}

int CDocumentPage::SerializeContent(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << uint8_t(1);
        ar.WriteObject(m_pTimeline.get());
        return 1;
    }
    uint8_t kind = 0;
    ar >> kind;
    CPicPage* timeline = nullptr;
    if (kind != 0) {
        timeline = static_cast<CPicPage*>(ar.ReadObject(RUNTIME_CLASS(CPicPage)));
        if (!timeline)
            AfxThrowArchiveException(3);
    } else {
        auto* shape = static_cast<CPicShape*>(ar.ReadObject(RUNTIME_CLASS(CPicShape)));
        if (!shape)
            AfxThrowArchiveException(3);
        auto converted = std::make_unique<CPicPage>();
        timeline = converted.get();
        CPicLayer* normal = timeline->AddLayer(1, 0);
        normal->SetName(LoadedText("$$$/IDS_NORMALLAYER=Normal"), 0);
        CPicFrame* frame = normal->FirstFrameInTime();
        ShapeMerge(shape->GetShape(), frame->GetShape(), 3);
        CPicLayer* background = nullptr;
        while (CPicObj* obj = shape->GetFirstChild()) {
            obj->Orphan();
            if (!obj->IsBackground()) {
                frame->AddChild(obj, CPicObj::kAddTop);
                continue;
            }
            if (!background) {
                background = new CPicLayer;
                background->SetName(LoadedText("$$$/IDS_BACKGROUNDLAYER=Background"), 0);
                background->AddChild(new CPicFrame, CPicObj::kAddTop);
                timeline->AddChild(background, CPicObj::kAddBottom);
            }
            obj->Lock(0, 0);
            background->FirstFrameInTime()->AddChild(obj, CPicObj::kAddTop);
        }
        // Clearing a drawing without a parent deletes it.
        shape->Clear();
        static_cast<void>(converted.release());
    }
    SetTimeline(timeline);
    timeline->Resolve();
    if (!m_pDoc || m_pDoc->m_bUpdatesAllowed)
        timeline->CalcUpdate(nullptr);
    else
        m_updatePending = 1;
    return 1;
}
