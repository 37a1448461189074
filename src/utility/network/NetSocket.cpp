#include "utility/network/NetSocket.h"

#include "framework/application/CIdler.h"
#include "utility/strings/CUTFConversion.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<NetSocket*>& PolledSockets() {
    static std::vector<NetSocket*> sockets;
    return sockets;
}

// Polls the sockets, without waiting, at every idle time of the run loop while any is open.
class NetSocketIdler : public CIdler {
public:
    void SpendTimeSelf() override {
        NetSocket::PollAll(0);
        if (PolledSockets().empty())
            StopIdling();
    }
};

// Made once and kept to the end: the idler queue may be gone before static objects die.
void StartPollingAtIdle() {
    static NetSocketIdler* idler = new NetSocketIdler;
    if (!idler->IsIdling())
        idler->StartIdling();
}

bool IsPolled(const NetSocket* socket) {
    const auto& sockets = PolledSockets();
    return std::find(sockets.begin(), sockets.end(), socket) != sockets.end();
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

NetSocket::NetSocket() = default;

NetSocket::~NetSocket() {
    Close();
}

bool NetSocket::Connect(const char* host, int port) {
    Close();
    if (!host || port <= 0 || port > 65535)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return false;
    for (addrinfo* a = found; a && m_fd < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0 || errno == EINPROGRESS)
            m_fd = fd;
        else
            ::close(fd);
    }
    freeaddrinfo(found);
    if (m_fd < 0)
        return false;
    const int one = 1;
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_state = State::connecting;
    Touch();
    PolledSockets().push_back(this);
    StartPollingAtIdle();
    return true;
}

void NetSocket::Send(const unsigned short* text) {
    if (!text)
        return;
    const int size = CUTFConversion::WideCharToMBChar(text, -1, nullptr, 0, -1);
    if (size <= 0)
        return;
    std::string bytes(static_cast<size_t>(size) + 1, '\0');
    const int written = CUTFConversion::WideCharToMBChar(text, -1, bytes.data(), size + 1, -1);
    m_output.append(bytes.data(), static_cast<size_t>(std::max(written, 0)));
}

void NetSocket::Send(const char* text) {
    if (text)
        m_output += text;
}

void NetSocket::Send(const char* bytes, size_t count) {
    m_output.append(bytes, count);
}

void NetSocket::SendInt(long long n) {
    m_output += std::to_string(n);
}

void NetSocket::FlushOutput() {
    if (m_state != State::connected)
        return;
    size_t sent = 0;
    while (sent < m_output.size()) {
        const ssize_t n = ::send(m_fd, m_output.data() + sent, m_output.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    m_output.erase(0, sent);
    if (sent > 0)
        Touch();
}

long NetSocket::Receive(char* buffer, size_t size) {
    if (m_fd < 0)
        return -1;
    const ssize_t n = ::recv(m_fd, buffer, size, MSG_DONTWAIT);
    if (n > 0)
        Touch();
    else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        m_receiveError = errno;
    return static_cast<long>(n);
}

void NetSocket::Close() {
    auto& sockets = PolledSockets();
    sockets.erase(std::remove(sockets.begin(), sockets.end(), this), sockets.end());
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_state = State::closed;
    m_output.clear();
    m_receiveError = 0;
}

void NetSocket::Touch() {
    m_lastActivityMs = NowMs();
}

void NetSocket::OnConnect(int) {}
void NetSocket::OnReceive(int) {}
void NetSocket::OnClose(int) {}

size_t NetSocket::OpenSocketCount() {
    return PolledSockets().size();
}

void NetSocket::PollAll(int timeoutMs) {
    const std::vector<NetSocket*> sockets = PolledSockets();
    if (sockets.empty())
        return;
    std::vector<pollfd> fds;
    fds.reserve(sockets.size());
    for (NetSocket* s : sockets) {
        const short events =
            s->m_state == State::connecting ? POLLOUT : short(POLLIN | (s->m_output.empty() ? 0 : POLLOUT));
        fds.push_back({s->m_fd, events, 0});
    }
    if (::poll(fds.data(), fds.size(), timeoutMs) < 0)
        return;
    for (size_t i = 0; i < sockets.size(); ++i) {
        // An earlier notification may have closed or deleted this socket.
        if (IsPolled(sockets[i]) && sockets[i]->m_fd == fds[i].fd)
            sockets[i]->Poll(fds[i].revents);
    }
}

void NetSocket::Poll(short events) {
    if (m_state == State::connecting) {
        if (events == 0) {
            if (NowMs() - m_lastActivityMs > m_idleTimeoutMs)
                NotifyConnectFailed(ETIMEDOUT);
            return;
        }
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error == 0) {
            m_state = State::connected;
            Touch();
        }
        if (error == 0)
            OnConnect(0);
        else
            NotifyConnectFailed(error);
        return;
    }
    if (events & POLLOUT) {
        FlushOutput();
        if (!IsPolled(this))
            return;
    }
    if (events & (POLLIN | POLLHUP | POLLERR)) {
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) {
            NotifyClosed(error);
            return;
        }
        OnReceive(0);
        if (!IsPolled(this))
            return;
        // A reset reported to a read is taken from the socket by that read: the probe below
        // would see an orderly close.
        if (m_receiveError != 0) {
            NotifyClosed(m_receiveError);
            return;
        }
        // The peer has closed once a readable socket has nothing more to give.
        char probe;
        const ssize_t n = ::recv(m_fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0)
            NotifyClosed(0);
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            NotifyClosed(errno);
        return;
    }
    if (NowMs() - m_lastActivityMs > m_idleTimeoutMs)
        NotifyClosed(ETIMEDOUT);
}

// The notification may delete this socket; the polled list tells without touching it.
void NetSocket::NotifyClosed(int error) {
    OnClose(error);
    if (IsPolled(this))
        Close();
}

void NetSocket::NotifyConnectFailed(int error) {
    OnConnect(error);
    if (IsPolled(this))
        Close();
}
