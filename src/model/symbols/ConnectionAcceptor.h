#pragma once

#include <cstddef>
#include <vector>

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

// The outgoing side of object connections: the acceptor linked at each connection index.
// FIXME: what a connection carries (text flow, its undo and repair) comes with the text containers.
class ConnectionInitiator {
public:
    static bool HasConnections(const ConnectionInitiator* initiator) {
        return initiator && initiator->m_count > 0;
    }
    // Links the acceptor at the index, replacing what was there; a negative index is ignored.
    void AddConnection(ConnectionAcceptor* acceptor, int index);
    // Null when nothing is linked at the index.
    ConnectionAcceptor* GetConnection(int index) const;

private:
    int m_count = 0;
    std::vector<ConnectionAcceptor*> m_connections;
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
