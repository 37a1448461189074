#include "platform/powerplant/LBroadcaster.h"
#include "platform/powerplant/LCommander.h"
#include "platform/powerplant/LException.h"
#include "platform/powerplant/LListener.h"
#include "platform/powerplant/LStream.h"
#include "platform/powerplant/URegistrar.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class Recorder : public LListener {
public:
    void ListenToMessage(MessageT message, void*) override { heard.push_back(message); }
    std::vector<MessageT> heard;
};

TEST(LBroadcaster, EitherSideGoingAwayCutsTheLink) {
    auto listener = std::make_unique<Recorder>();
    {
        LBroadcaster broadcaster;
        broadcaster.AddListener(listener.get());
        broadcaster.AddListener(listener.get());
        broadcaster.BroadcastMessage(1000);
        EXPECT_EQ(listener->heard, std::vector<MessageT>{1000});
        EXPECT_TRUE(listener->HasBroadcaster(&broadcaster));
    }
    EXPECT_FALSE(listener->HasBroadcaster(nullptr));

    LBroadcaster broadcaster;
    broadcaster.AddListener(listener.get());
    listener.reset();
    broadcaster.BroadcastMessage(1); // must not reach the destroyed listener
    EXPECT_FALSE(broadcaster.HasListener(nullptr));
}

TEST(LCommander, SyntheticCommands) {
    struct Case {
        CommandT command;
        bool synthetic;
        int16_t menu, item;
    } cases[] = {
        {-((130 << 16) | 4), true, 130, 4},
        {27, false, 0, 0},
        {-5, false, 0, 0}, // no menu in the high half
        {INT32_MIN, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        int16_t menu = 0, item = 0;
        EXPECT_EQ(LCommander::IsSyntheticCommand(c.command, menu, item), c.synthetic);
        EXPECT_EQ(menu, c.menu);
        EXPECT_EQ(item, c.item);
    }
}

TEST(LCommander, ADestroyedTargetHandsTheTargetToItsSuper) {
    LCommander top;
    auto sub = std::make_unique<LCommander>(&top);
    LCommander::ForceTargetSwitch(sub.get());
    EXPECT_TRUE(top.IsOnDuty());
    sub.reset();
    EXPECT_EQ(LCommander::GetTarget(), &top);
    LCommander::ForceTargetSwitch(nullptr);
}

TEST(LStream, RoundTripsBigEndianAndRefusesShortReads) {
    LStream out;
    const unsigned char caption[] = "\x05Hello";
    out << int16_t(-2) << uint32_t(0x11223344) << true;
    out.WritePString(caption);
    LStream in(nullptr, 0);
    EXPECT_THROW(
        {
            int16_t v;
            in >> v;
        },
        LException);

    out.SetMarker(0);
    int16_t s = 0;
    uint32_t u = 0;
    bool b = false;
    unsigned char text[256];
    out >> s >> u >> b;
    out.ReadPString(text);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(u, 0x11223344u);
    EXPECT_TRUE(b);
    EXPECT_EQ(std::string(text + 1, text + 1 + text[0]), "Hello");

    // A string whose length byte promises more than is there leaves the marker where it was.
    const uint8_t truncated[] = {9, 'a', 'b'};
    LStream shortStream(truncated, sizeof truncated);
    try {
        shortStream.ReadPString(text);
        ADD_FAILURE() << "no exception";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), LStream::eofErr);
    }
    EXPECT_EQ(shortStream.GetMarker(), 0u);
}

struct Made {
    explicit Made(LStream*) {}
};
struct Other {
    explicit Other(LStream*) {}
};

TEST(URegistrar, LaterRegistrationWinsAndKeepsItsPlace) {
    URegistrar::DisposeClassTable();
    TRegistrar<Made>::Register(FourCharCode("Aaaa"));
    TRegistrar<Made>::Register(FourCharCode("Bbbb"));
    TRegistrar<Other>::Register(FourCharCode("Aaaa"));
    EXPECT_EQ(URegistrar::RegisteredClassIDs(),
              (std::vector<ClassIDT>{FourCharCode("Aaaa"), FourCharCode("Bbbb")}));
    EXPECT_EQ(URegistrar::FindCreator(FourCharCode("Aaaa")), &TRegistrar<Other>::CreateFromStream);
    EXPECT_EQ(URegistrar::CreateObject(FourCharCode("Zzzz"), nullptr), nullptr);
    URegistrar::DisposeClassTable();
}

} // namespace
