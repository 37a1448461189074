#include "model/symbols/ConnectionAcceptor.h"

#include <cstdio>
#include <cstring>
#include <random>

ChangedConnectionTracker* ChangedConnectionTracker::s_outerMostChangedConnectionTracker = nullptr;

ChangedConnectionTracker::ChangedConnectionTracker() {
    if (!s_outerMostChangedConnectionTracker)
        s_outerMostChangedConnectionTracker = this;
}

ChangedConnectionTracker::~ChangedConnectionTracker() {
    if (s_outerMostChangedConnectionTracker == this)
        s_outerMostChangedConnectionTracker = nullptr;
}

void ConnectionAcceptor::SetUniqueID(const char* uid) {
    if (!uid) {
        m_uid[0] = 0;
        return;
    }
    std::strncpy(m_uid, uid, kMaxIDLength);
    m_uid[kMaxIDLength] = 0;
}

void ConnectionAcceptor::GenerateUniqueID() {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<unsigned> word(0, 0xFFFF);
    std::snprintf(m_uid, sizeof m_uid, "%04X%04X-%04X-%04X-%04X-%04X%04X%04X", word(generator),
                  word(generator), word(generator), word(generator), word(generator), word(generator),
                  word(generator), word(generator));
}

void ConnectionInitiator::AddConnection(ConnectionAcceptor* acceptor, int index) {
    if (index < 0)
        return;
    if (size_t(index) >= m_connections.size())
        m_connections.resize(size_t(index) + 1, nullptr);
    if (!m_connections[size_t(index)] && acceptor)
        ++m_count;
    else if (m_connections[size_t(index)] && !acceptor)
        --m_count;
    m_connections[size_t(index)] = acceptor;
}

ConnectionAcceptor* ConnectionInitiator::GetConnection(int index) const {
    return index >= 0 && size_t(index) < m_connections.size() ? m_connections[size_t(index)] : nullptr;
}
