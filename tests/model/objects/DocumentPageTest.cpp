#include "TimelineFixture.h"

#include "model/library/CLibraryController.h"
#include "model/symbols/CPicSymbol.h"
#include "platform/powerplant/LListener.h"

#include <vector>

namespace {

class DocumentPageTest : public TimelineFixture {};

// Hears the application's messages.
class MessageLog : public LListener {
public:
    void ListenToMessage(MessageT message, void*) override { m_messages.push_back(int(message)); }
    std::vector<int> m_messages;
};

CString Key(const CDocumentPage& page) { return CString(page.GetKey()); }

} // namespace

TEST_F(DocumentPageTest, EmptyPagesAreNamedAndKeyedByKind) {
    CDocumentPage scene;
    scene.CreateEmpty(m_doc.get(), 0);
    CDocumentPage symbol;
    symbol.CreateEmpty(m_doc.get(), 1);
    CDocumentPage second;
    second.CreateEmpty(m_doc.get(), 1);
    EXPECT_TRUE(scene.GetName() == u"Scene 1");
    EXPECT_TRUE(symbol.GetName() == u"Symbol 1");
    EXPECT_TRUE(second.GetName() == u"Symbol 2");
    EXPECT_EQ(Key(scene).Find(CString(u"P 1 ")), 0);
    EXPECT_EQ(Key(symbol).Find(CString(u"S 1 ")), 0);
    EXPECT_FALSE(scene.IsSymbol());
    EXPECT_EQ(second.GetSymbolNumber(), 2);
    EXPECT_EQ(symbol.GetUseCount(), 1);
    EXPECT_EQ(scene.GetTimeline(), nullptr);
}

TEST_F(DocumentPageTest, RenamingToTheSameNameStillBroadcasts) {
    MessageLog log;
    m_app->AddListener(&log);
    CDocumentPage* scene = NewScene();
    log.m_messages.clear();
    const TLibraryItemID id = scene->GetID();
    scene->SetLabel(scene->GetName());
    EXPECT_EQ(log.m_messages, std::vector<int>{39});
    EXPECT_TRUE(scene->GetID() == id);
    scene->SetLabel(CString(u"Intro"));
    EXPECT_TRUE(scene->GetName() == u"Intro");
    EXPECT_FALSE(scene->GetID() == id) << "a new name is a new identity";
    m_app->RemoveListener(&log);
}

TEST_F(DocumentPageTest, PreviewsFitAThousandPixels) {
    struct Case {
        int32_t width, height;
        int halvings;
        int32_t fitWidth, fitHeight;
    } cases[] = {{3000, 500, 2, 750, 125}, {800, 600, 0, 800, 600}, {1001, 10, 1, 500, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        int32_t width = c.width;
        int32_t height = c.height;
        EXPECT_EQ(CDocumentPage::PreviewHalvings(width, height), c.halvings);
        EXPECT_EQ(width, c.fitWidth);
        EXPECT_EQ(height, c.fitHeight);
    }
}

TEST_F(DocumentPageTest, LinkIdentifiersAndClassNames) {
    CString out(u"unchanged");
    CDocumentPage::LinkIDToClassname(CString(u"__packages.com.a.B"), out);
    EXPECT_TRUE(out == u"com.a.B");
    out = CString(u"unchanged");
    CDocumentPage::LinkIDToClassname(CString(u"other.com.a.B"), out);
    EXPECT_TRUE(out == u"unchanged");
    CDocumentPage::LinkIDToClassname(CString(u"nodot"), out);
    EXPECT_TRUE(out == u"unchanged");
    CDocumentPage::ClassnameToLinkID(CString(u"a.B"), out);
    EXPECT_TRUE(out == u"__Packages.a.B");
}

TEST_F(DocumentPageTest, LibraryPresentationByType) {
    CDocumentPage page;
    struct Case {
        int type;
        const char16_t* kind;
        int bitmap;
        int want;
    } cases[] = {
        {CDocumentPage::kGraphic, u"Graphic", 1, 2},
        {CDocumentPage::kButton, u"Button", 3, 2},
        {CDocumentPage::kMovieClip, u"Movie Clip", 4, 2},
        {CDocumentPage::kScreen, u"Screen", 1, 16},
        {CDocumentPage::kArmature, u"Graphic", 1, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        page.SetSymbolType(c.type);
        CString kind;
        page.GetKindForLibrary(kind);
        EXPECT_TRUE(kind == c.kind);
        EXPECT_EQ(page.GetBitmapIndexForLibrary(), c.bitmap);
        EXPECT_EQ(page.GetWantType(), c.want);
    }
    page.SetIsSpriteSubclass(1);
    page.SetSymbolType(CDocumentPage::kMovieClip);
    EXPECT_EQ(page.GetBitmapIndexForLibrary(), 15);
}

TEST_F(DocumentPageTest, UnusedPagesArePagedOutAndBackIn) {
    CDocumentPage* symbol = new CDocumentPage;
    symbol->Create(m_doc.get(), 1);
    m_doc->AddSymbol(symbol, nullptr, 0);
    CPicPage* timeline = symbol->GetTimeline();
    ASSERT_NE(timeline, nullptr);
    {
        CDocumentPageReference use(symbol);
        EXPECT_EQ(symbol->GetUseCount(), 2);
    }
    EXPECT_EQ(symbol->GetTimeline(), timeline);
    symbol->Release();
    EXPECT_EQ(symbol->GetTimeline(), nullptr) << "a modified page is written out";
    EXPECT_TRUE(m_doc->HasStoredPage(symbol));
    {
        CDocumentPageReference use(symbol);
        EXPECT_EQ(symbol->GetTimeline(), timeline);
        EXPECT_EQ(timeline->GetOwner(), symbol);
    }
    // Unmodified and loaded from a package file: freed at use count 0.
    symbol->m_modified = 0;
    symbol->SetIncludeHrefUTF8("LIBRARY/Symbol 1.xml");
    m_doc->m_bIsPackage = true;
    symbol->AddRef();
    symbol->Release();
    EXPECT_EQ(symbol->GetTimeline(), nullptr);

    // A scene of a package stays in memory.
    CDocumentPage* scene = NewScene();
    scene->Release();
    EXPECT_NE(scene->GetTimeline(), nullptr);
}

TEST_F(DocumentPageTest, AFailedReadIsReportedAndLeavesNoTimeline) {
    CDocumentPage* symbol = new CDocumentPage;
    symbol->Create(m_doc.get(), 1);
    m_doc->AddSymbol(symbol, nullptr, 0);
    symbol->Release();
    ASSERT_EQ(symbol->GetTimeline(), nullptr);
    m_doc->SetFailPageReads(true);
    const size_t logged = m_doc->GetLog().size();
    symbol->AddRef();
    EXPECT_EQ(symbol->GetTimeline(), nullptr);
    ASSERT_EQ(plat::ui::Alerts().size(), 1u);
    EXPECT_NE(plat::ui::Alerts()[0].text.find(u"Symbol 1"), std::u16string::npos);
    EXPECT_EQ(m_doc->GetLog().size(), logged + 1);
    EXPECT_EQ(symbol->DefaultLayer(), nullptr);
    EXPECT_TRUE(symbol->IsEmpty());
    EXPECT_EQ(symbol->IsPlayable(), 0);

    m_doc->SetFailPageReads(false);
    symbol->Release();
    symbol->AddRef();
    EXPECT_NE(symbol->GetTimeline(), nullptr);
    EXPECT_NE(symbol->DefaultLayer(), nullptr);
}

TEST_F(DocumentPageTest, ScratchAndTrashedPagesDoNotCountAsUses) {
    CDocumentPage symbol;
    CDocumentPage* shown = NewScene();
    CDocumentPage* scratch = NewScene();
    CDocumentPage* trashed = NewScene();
    scratch->m_scratch = 1;
    trashed->SetParentID(kTrashFolderID);
    std::vector<CPicSymbol*> instances;
    for (CDocumentPage* page : {shown, scratch, trashed, shown}) {
        auto* instance = new CPicSymbol;
        page->DefaultLayer()->AddChild(instance, CPicObj::kAddTop);
        instance->Attach(&symbol);
        instances.push_back(instance);
    }
    auto* loose = new CPicSymbol;
    loose->Attach(&symbol);
    EXPECT_EQ(symbol.GetUsageForLibrary(), 2);
    CString usage;
    symbol.GetUsageStringForLibrary(usage);
    EXPECT_TRUE(usage == u"2");
    delete loose;
    EXPECT_EQ(symbol.m_pInstances, instances.back()) << "a deleted instance leaves the list";
}

TEST_F(DocumentPageTest, InstancesByTypeAndContentQueries) {
    CDocumentPage* symbol = NewScene();
    struct Case {
        int type;
        bool made;
        bool sprite;
    } cases[] = {{CDocumentPage::kGraphic, true, false},
                 {CDocumentPage::kMovieClip, true, true},
                 {CDocumentPage::kNoInstance, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        symbol->SetSymbolType(c.type);
        std::unique_ptr<CPicSymbol> instance(symbol->MakeInstance());
        EXPECT_EQ(instance != nullptr, c.made);
        if (instance) {
            EXPECT_EQ(instance->Symbol(), symbol);
            EXPECT_EQ(instance->IsPicSprite(), c.sprite);
        }
    }
    symbol->SetSymbolType(CDocumentPage::kGraphic);
    symbol->m_hasTransformationPoint = 1;
    symbol->m_transformationPoint = SPOINT{40, -20};
    std::unique_ptr<CPicSymbol> placed(symbol->MakeInstance());
    SPOINT center;
    placed->GetCenter(&center);
    EXPECT_EQ(center.x, 40);
    EXPECT_EQ(center.y, -20);

    EXPECT_TRUE(symbol->IsEmpty());
    EXPECT_FALSE(symbol->IsMultiFrame());
    EXPECT_FALSE(symbol->ContainsNonLibraryItems());
    AddBox(symbol->DefaultLayer(), SRECT{0, 1, 0, 1});
    EXPECT_FALSE(symbol->IsEmpty());
    EXPECT_TRUE(symbol->ContainsNonLibraryItems());
    symbol->GetTimeline()->GetLayerFromIndex(0)->InsertFrameAt(new CPicFrame, 1);
    EXPECT_TRUE(symbol->IsMultiFrame());
    EXPECT_EQ(symbol->IsPlayable(), 1);
}

TEST_F(DocumentPageTest, WrittenOutTimelinesOutliveTheirPagesSafely) {
    CDocumentPage* kept = new CDocumentPage;
    kept->Create(m_doc.get(), 1);
    m_doc->AddSymbol(kept, nullptr, 0);
    kept->Release();
    ASSERT_TRUE(m_doc->HasStoredPage(kept));

    CDocumentPage* destroyed = new CDocumentPage;
    destroyed->Create(m_doc.get(), 1);
    m_doc->AddSymbol(destroyed, nullptr, 0);
    destroyed->Release();
    ASSERT_TRUE(m_doc->HasStoredPage(destroyed));
    destroyed->Destroy();
    EXPECT_EQ(m_doc->GetSymbols().size(), 1u);
    // The document goes with a timeline still written out; the sanitizers watch the rest.
    m_doc.reset();
}

TEST_F(DocumentPageTest, DeletingGoesToTheTrashAndOrphaningLeavesTheLists) {
    CDocumentPage* symbol = new CDocumentPage;
    symbol->Create(m_doc.get(), 1);
    m_doc->AddSymbol(symbol, nullptr, 0);
    symbol->SetDocument(m_doc.get());
    m_doc->GetLibraryController()->Add(symbol);
    m_doc->m_pCurrentPage = symbol;
    symbol->Delete();
    EXPECT_TRUE(symbol->Trashed());
    EXPECT_EQ(m_doc->m_pCurrentPage, nullptr);
    EXPECT_FALSE(m_doc->GetLibraryController()->Contains(symbol));
    ASSERT_EQ(m_doc->GetSymbols().size(), 1u) << "a deleted symbol stays in the document for undo";

    symbol->Orphan();
    EXPECT_TRUE(m_doc->GetSymbols().empty());
    symbol->Destroy();
}
