#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A non-blocking TCP socket with an output queue. Every open socket is in one polled list;
// PollAll, called from the run loop's idle time, delivers the notifications.
class NetSocket {
public:
    NetSocket();
    virtual ~NetSocket();
    NetSocket(const NetSocket&) = delete;
    NetSocket& operator=(const NetSocket&) = delete;

    // Starts a non-blocking connection (the host name is resolved at once); OnConnect follows
    // from PollAll. False when the name does not resolve or no socket can be made.
    bool Connect(const char* host, int port);
    // Queues text converted to the default code page, 8-bit text, or a number's decimal digits.
    void Send(const unsigned short* text);
    void Send(const char* text);
    void Send(const char* bytes, size_t count);
    void SendInt(long long n);
    // Sends what the queue holds when connected and drops what went out.
    void FlushOutput();
    // A non-blocking read: the bytes read, 0 or less when nothing is available or the peer closed.
    // A failed read (a reset) ends in OnClose with its error once the notification returns.
    long Receive(char* buffer, size_t size);
    // Takes the socket out of the polled list and closes it.
    void Close();
    bool IsConnected() const { return m_state == State::connected; }

    // A connected or connecting socket quiet for this long is closed with ETIMEDOUT. [ms]
    void SetIdleTimeout(int64_t milliseconds) { m_idleTimeoutMs = milliseconds; }

    // Waits up to timeoutMs for any socket, then calls OnConnect, OnReceive and OnClose as the
    // sockets report. Sockets may be closed or deleted from inside the notifications.
    static void PollAll(int timeoutMs);
    static size_t OpenSocketCount();

protected:
    virtual void OnConnect(int error);
    virtual void OnReceive(int error);
    virtual void OnClose(int error);

private:
    enum class State { closed, connecting, connected };

    void Poll(short events);
    void Touch();
    void NotifyClosed(int error);
    void NotifyConnectFailed(int error);

    int m_fd = -1;
    State m_state = State::closed;
    std::string m_output;
    int64_t m_idleTimeoutMs = 30000;
    int64_t m_lastActivityMs = 0;
    int m_receiveError = 0; // the errno of a failed Receive, reported as the close error
};
