#include "framework/TempFolder.h"
#include "framework/drawing/CBitmapObject.h"
#include "framework/drawing/CBitmapObjectStore.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

TEST(CBitmapObjectStore, SharesOneObjectPerIdAndCollectsOnlyUnusedOnes) {
    TempFolder folder;
    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
    ASSERT_EQ(cairo_surface_write_to_png(png, folder.Path("7.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(png);
    CBitmapObject::SetResourceFolder(folder.Path());

    CBitmapObjectStore store;
    CBitmapObject* a = store.GetResourceObject(7);
    EXPECT_EQ(store.GetResourceObject(7), a);
    EXPECT_EQ(a->GetUseCount(), 2);
    EXPECT_EQ(a->GetWidth(), 3);
    EXPECT_EQ(a->GetHeight(), 2);
    CBitmapObject* missing = store.GetResourceObject(8); // no image: still a usable object
    EXPECT_EQ(missing->GetWidth(), 0);

    EXPECT_EQ(store.RequestGarbageCollection(CBitmapObjectStore::kCollectNow), 0u);
    a->Release();
    a->Release();
    missing->Release();
    EXPECT_EQ(store.RequestGarbageCollection(CBitmapObjectStore::kCollectNow), 3u * 2u + 51u + 1u);
    EXPECT_EQ(store.GetCount(), 0);
    CBitmapObject::SetResourceFolder(std::string());
}

TEST(CBitmapObjectStore, IdleRequestFreesOnePerPassAndKeepsTheFirstFlags) {
    CBitmapObjectStore store;
    for (long id = 1; id <= 2; ++id)
        store.GetResourceObject(id)->Release();
    store.GetResourceObject(3); // stays in use

    EXPECT_EQ(store.RequestGarbageCollection(CBitmapObjectStore::kCollectLater |
                                             CBitmapObjectStore::kStopAfterFirst),
              0u);
    // A second request while one is pending changes nothing, not even the flags.
    store.RequestGarbageCollection(CBitmapObjectStore::kCollectLater);
    EXPECT_TRUE(store.IsIdling());

    CIdler::DevoteTimeToIdlers();
    EXPECT_EQ(store.GetCount(), 2);
    CIdler::DevoteTimeToIdlers();
    EXPECT_EQ(store.GetCount(), 1);
    EXPECT_TRUE(store.IsIdling());
    CIdler::DevoteTimeToIdlers(); // finds nothing: the request ends
    EXPECT_EQ(store.GetCount(), 1);
    EXPECT_FALSE(store.IsIdling());
    EXPECT_FALSE(store.IsRequestPending());
}

} // namespace
