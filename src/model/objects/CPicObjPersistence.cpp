#include "app/application/CZadozuApp.h"
#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/objects/ArrayClasses.h"
#include "model/document/CZadozuDoc.h"
#include "model/library/COxaVersion.h"
#include "model/objects/CPicFrame.h"
#include "model/objects/CPicObj.h"
#include "model/objects/CPicPage.h"
#include "model/objects/CPicShape.h"
#include "model/symbols/CPicQSObj.h"
#include "model/symbols/CPicSymbol.h"
#include "model/symbols/ConnectionAcceptor.h"
#include "model/symbols/GraphicEffectInstance.h"
#include "model/xml/OXLConversions.h"
#include "package/client/IOXLHandler.h"
#include "package/client/QRNError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

CPicObj* const kLostListEnd = reinterpret_cast<CPicObj*>(1);

// Objects whose records are being read, outermost first: a child reference to one of them, or
// nesting deeper than any document needs, means a mangled archive.
std::vector<CPicObj*>& ReadingStack() {
    static std::vector<CPicObj*> stack;
    return stack;
}
constexpr size_t kMaxNesting = 1000;

class ReadingScope {
public:
    explicit ReadingScope(CPicObj* obj) {
        if (ReadingStack().size() >= kMaxNesting)
            AfxThrowArchiveException(3);
        ReadingStack().push_back(obj);
    }
    ~ReadingScope() { ReadingStack().pop_back(); }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
};

void LogHandlerResult(xqrn::QRNError* error, const char* operation) {
    LogOXLErrorToStdOutFunction(2, " in OXL writer", error, "ObjectStore/PICOBJ", __LINE__, operation,
                                nullptr);
}

int32_t RoundHalfAwayFromZero(double v) {
    return static_cast<int32_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

} // namespace

int CPicObj::VersionForFormat(const int (*table)[2], int count, int newest, const CArchive& ar) {
    const CZadozuDoc* doc = dynamic_cast<const CZadozuDoc*>(ar.m_pDocument);
    if (!doc)
        return newest;
    const int target = doc->GetOxaVersionForSaveAs();
    int version = newest;
    for (int i = 0; i < count && table[i][1] <= target; ++i)
        version = table[i][0];
    return version;
}

int CPicObj::GetVersionForStore(const CArchive& ar) const {
    return VersionForFormat(verArray, 6, kNewestVersion, ar);
}

void CPicObj::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        const int version = GetVersionForStore(ar);
        const uint8_t flags = static_cast<uint8_t>((IsFloater() ? 1 : 0) | (IsSelected() ? 2 : 0) |
                                                   (IsLocked() ? 4 : 0) | (IsBackground() ? 8 : 0));
        ar << static_cast<uint8_t>(version) << flags;
        if (!m_oxbHelper.GetArchive()) {
            for (CPicObj* child = m_pLastChild; child;) {
                if (version <= 4 && (child->IsPicRect() || child->IsPicOval())) {
                    // Older releases know no primitives: they get the drawing object instead.
                    CPicShape* shape = static_cast<CPicShape*>(child)->ConvertToDrawingObject();
                    ar.WriteObject(shape);
                    child->Orphan();
                    child->Clear();
                    child = shape->m_pPrev;
                    continue;
                }
                if (child->AllowSerialize(ar))
                    ar.WriteObject(child);
                child = child->m_pPrev;
            }
        }
        ar.WriteObject(nullptr);
        // FIXME: while a view shows an in-between state of a span, that state's centre is written
        // once spans exist.
        ar << m_center.x << m_center.y;
        if (version >= 4)
            ar << m_drawingObjectKind
               << static_cast<uint8_t>(m_pGraphicEffectInstance ? m_pGraphicEffectInstance->GetCacheAsBitmap()
                                                                : 0);
        if (version >= 6) {
            const char* uid = m_pConnectionAcceptor ? m_pConnectionAcceptor->GetUniqueID() : "";
            ar.Write(uid, static_cast<UINT>(std::strlen(uid) + 1));
        }
        return;
    }

    m_pLostNext = sTheLostList;
    sTheLostList = this;
    ReadingScope scope(this);
    uint8_t version = 0, flags = 0;
    ar >> version >> flags;
    m_flags &= ~(kFloating | kSelected | kLocked | kBackground);
    m_flags |= (flags & 1 ? kFloating : 0) | (flags & 2 ? kSelected : 0) | (flags & 4 ? kLocked : 0) |
               (flags & 8 ? kBackground : 0);
    if (IsScreenObj())
        m_flags &= ~kSelected;
    for (;;) {
        CPicObj* child = nullptr;
        ar >> child;
        if (!child)
            break;
        const auto& reading = ReadingStack();
        if (child->m_pParent || std::find(reading.begin(), reading.end(), child) != reading.end())
            AfxThrowArchiveException(3);
        AddChild(child, kAddTop);
        if (child->IsPicSymbol() && !static_cast<CPicSymbol*>(child)->Symbol())
            child->Clear();
        CheckMem();
    }
    if (version > kNewestVersion)
        AfxThrowArchiveException(3);
    if (version != 0)
        ar >> m_center.x >> m_center.y;
    if (version >= 3)
        ar >> m_drawingObjectKind;
    if (version >= 4) {
        uint8_t cache = 0;
        ar >> cache;
        if (m_pGraphicEffectInstance)
            m_pGraphicEffectInstance->SetCacheAsBitmap(cache);
    }
    if (version == 6) {
        char uid[ConnectionAcceptor::kMaxIDLength + 1] = {};
        size_t length = 0;
        for (;;) {
            char ch = 0;
            ar >> ch;
            if (ch == 0)
                break;
            // An identifier without its end within the limit is a mangled record.
            if (length == ConnectionAcceptor::kMaxIDLength)
                AfxThrowArchiveException(3);
            uid[length++] = ch;
        }
        if (m_pConnectionAcceptor)
            m_pConnectionAcceptor->SetUniqueID(uid);
    }
    if (m_pConnectionAcceptor && CPicPage::s_currentlySerializingPicPage)
        CPicPage::s_currentlySerializingPicPage->AddUIDForConnectionAcceptor(m_pConnectionAcceptor, 0);
}

CArchive& operator>>(CArchive& ar, CPicObj*& obj) {
    obj = static_cast<CPicObj*>(ar.ReadObject(RUNTIME_CLASS(CPicObj)));
    return ar;
}

void CPicObj::FreeLostList(int deleteObjects) {
    if (deleteObjects) {
        // Each destructor takes its object, and the children it deletes, off the list.
        while (sTheLostList != kLostListEnd)
            delete sTheLostList;
        return;
    }
    while (sTheLostList != kLostListEnd) {
        CPicObj* obj = sTheLostList;
        sTheLostList = obj->m_pLostNext;
        obj->m_pLostNext = nullptr;
    }
}

int CPicObj::GetSerializeWarning(int formatVersion, CStringArray& warnings) {
    const int before = warnings.GetSize();
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
        child->GetSerializeWarning(formatVersion, warnings);
    if (formatVersion <= 7) {
        if (IsPicFrame() && static_cast<CPicFrame*>(this)->GetTweenType() == 2) {
            for (CPicObj* child = m_pFirstChild; child; child = child->m_pNext)
                if (child->m_drawingObjectKind) {
                    COxaVersion::AddSerializeString(warnings,
                                                    "$$$/IDS_WARNING_SHAPETWEEN=Drawing object shape tween");
                    break;
                }
        }
        if (m_pGraphicEffectInstance && m_pGraphicEffectInstance->GetFilterCount() > 0)
            COxaVersion::AddSerializeString(warnings, "$$$/IDS_EXPORT_WARNING_EFFECT=Filters");
    }
    return warnings.GetSize() > before;
}

const char* CPicObj::GetUniqueID(bool generate) {
    if (!m_pConnectionAcceptor)
        return nullptr;
    if (generate && !m_pConnectionAcceptor->HasUniqueID())
        m_pConnectionAcceptor->GenerateUniqueID();
    return m_pConnectionAcceptor->GetUniqueID();
}

// The package form.

bool CPicObj::GetOXLMatrix(egrt::COXMatrix& out) {
    MATRIX m;
    if (IsPicQSObj())
        m = static_cast<CPicQSObj*>(this)->GetQSMatrix();
    else
        GetMatrix(&m);
    // FIXME: objects of motion and armature spans give their animated transform once spans exist.
    CZadozuApp* app = GetZadozuApp();
    if (app && app->m_exportNestingLevel > 0 && app->m_hasExportMatrix && !IsPicShape())
        MatrixConcat(&m, &app->m_exportMatrix, &m);
    ConvertMATRIXtoOXLMatrix(m, out);
    return !MatrixIsIdentity(&m);
}

void CPicObj::WriteOXLMatrix(egrt::IOXLHandler* handler) {
    egrt::COXMatrix matrix;
    if (!handler || !GetOXLMatrix(matrix))
        return;
    LogHandlerResult(handler->startProperty(egrt::kPropertyMatrix), "WriteOXLMatrix");
    LogHandlerResult(handler->addMatrix(matrix), "WriteOXLMatrix");
    LogHandlerResult(handler->endProperty(egrt::kPropertyMatrix), "WriteOXLMatrix");
}

void CPicObj::ReadOXLMatrix(const egrt::COXMatrix& matrix) {
    MATRIX m;
    ConvertOXLMatrixtoMATRIX(matrix, m);
    if (IsPicQSObj())
        static_cast<CPicQSObj*>(this)->SetQSMatrix(m);
    else
        SetMatrix(&m);
}

void CPicObj::WriteOXLFlags(egrt::COQElementAttrs& attrs) {
    attrs.locked = IsLocked();
    attrs.selected = IsSelected();
    attrs.background = IsBackground();
}

void CPicObj::ReadOXLFlags(const egrt::COQElementAttrs& attrs) {
    m_flags = (m_flags & ~(kLocked | kSelected | kBackground)) | (attrs.locked ? kLocked : 0) |
              (attrs.selected ? kSelected : 0) | (attrs.background ? kBackground : 0);
}

void CPicObj::WriteOXLTransformationPoint(egrt::IOXLHandler* handler) {
    if (!handler || !IsCenterSet())
        return;
    SPOINT center;
    GetCenter(&center);
    MATRIX m;
    GetMatrix(&m);
    // In pixels, with scale and skew as plain numbers.
    const double a = m.a / 65536.0, b = m.b / 65536.0, c = m.c / 65536.0, d = m.d / 65536.0;
    const double det = a * d - b * c;
    double x = center.x / 20.0, y = center.y / 20.0;
    if (det != 0.0) {
        const double px = x - m.tx / 20.0, py = y - m.ty / 20.0;
        const double ix = (d * px - c * py) / det;
        const double iy = (-b * px + a * py) / det;
        x = RoundHalfAwayFromZero(ix * 20.0) / 20.0;
        y = RoundHalfAwayFromZero(iy * 20.0) / 20.0;
    }
    LogHandlerResult(handler->startProperty(egrt::kPropertyTransformationPoint),
                     "WriteOXLTransformationPoint");
    LogHandlerResult(handler->addPoint(egrt::COXReal(x), egrt::COXReal(y)), "WriteOXLTransformationPoint");
    LogHandlerResult(handler->endProperty(egrt::kPropertyTransformationPoint), "WriteOXLTransformationPoint");
}

void CPicObj::ReadOXLTransformationPoint(const egrt::COXReal& x, const egrt::COXReal& y) {
    MATRIX m;
    GetMatrix(&m);
    const double px = x.value, py = y.value;
    const double parentX = (m.a / 65536.0) * px + (m.c / 65536.0) * py + m.tx / 20.0;
    const double parentY = (m.b / 65536.0) * px + (m.d / 65536.0) * py + m.ty / 20.0;
    SPOINT center{RoundHalfAwayFromZero(parentX * 20.0), RoundHalfAwayFromZero(parentY * 20.0)};
    SetCenter(&center);
}
