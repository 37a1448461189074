#pragma once

#include <cstddef>

// The incoming side of object connections: it carries the object's unique identifier.
class ConnectionAcceptor {
public:
    static constexpr std::size_t kMaxIDLength = 36;

    const char* GetUniqueID() const { return m_uid; }
    bool HasUniqueID() const { return m_uid[0] != 0; }
    // Takes at most 36 characters; the identifier is always terminated.
    void SetUniqueID(const char* uid);
    // A new random identifier in the usual 8-4-4-4-12 form.
    void GenerateUniqueID();
    void CleanupSerializeXnInfo() {}

private:
    char m_uid[kMaxIDLength + 1] = {};
};

// The outgoing side of object connections.
// FIXME: connections between objects are not built yet; no object has any.
class ConnectionInitiator {
public:
    static bool HasConnections(const ConnectionInitiator* initiator) {
        return initiator && initiator->m_count > 0;
    }

private:
    int m_count = 0;
};

// Collects the initiators changed during an edit; at most one is active.
class ChangedConnectionTracker {
public:
    ChangedConnectionTracker();
    ~ChangedConnectionTracker();
    ChangedConnectionTracker(const ChangedConnectionTracker&) = delete;
    ChangedConnectionTracker& operator=(const ChangedConnectionTracker&) = delete;

    static ChangedConnectionTracker* s_outerMostChangedConnectionTracker;
};
