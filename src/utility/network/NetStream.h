#pragma once

#include "imported/coretypes/CString.h"
#include "utility/network/HttpSocket.h"

// The bytes behind a URL, delivered to a derived consumer as OnOpen, OnData and then exactly one
// of OnClose or OnError. File URLs are read at once inside Open; HTTP ones from the socket poll.
class NetStream {
public:
    NetStream() = default;
    virtual ~NetStream();
    NetStream(const NetStream&) = delete;
    NetStream& operator=(const NetStream&) = delete;

    // False for a URL that does not split, whose host or path holds a space, a control character
    // or DEL, whose port is beyond 65535, whose host does not resolve, for a secure (https) URL,
    // which cannot be fetched without encryption, and for a file that cannot be read; nothing is
    // notified then.
    bool Open(const unsigned short* url, const unsigned short* postData, int flags);

    virtual void OnOpen() {}
    virtual void OnData(const char*, long) {}
    virtual void OnClose() {}
    virtual void OnError() {}

    int GetFlags() const { return m_flags; }
    int GetPort() const { return m_port; }
    const CString& GetHost() const { return m_host; }
    HttpSocket& GetSocket() { return m_socket; }

    // File URLs are read in blocks of this size. [bytes]
    static constexpr unsigned kFileBlockSize = 4096;

private:
    bool ReadFile();

    HttpSocket m_socket;
    CString m_url;
    CString m_postData;
    bool m_hasPostData = false;
    CString m_host;
    CString m_path;
    int m_kind = 0;
    int m_port = 80;
    int m_flags = 0;
};
