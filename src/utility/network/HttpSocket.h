#pragma once

#include "utility/network/HeaderParser.h"
#include "utility/network/NetSocket.h"

class NetStream;

// The HTTP/1.0 exchange of one NetStream: sends the request once connected, splits the response
// header and hands the body to the stream. A failed connection, a status outside 2xx, a header
// that never ends or grows past its limits, a connection reset, a body shorter than its
// Content-Length and a quiet server end in the stream's OnError.
class HttpSocket : public NetSocket {
public:
    HttpSocket() = default;

    void SetRequest(const unsigned short* host, const unsigned short* path, const unsigned short* postData,
                    NetStream* stream);
    const HeaderParser& GetHeader() const { return m_parser; }

    // Receive blocks. [bytes]
    static constexpr size_t kBlockSize = 131072;

protected:
    void OnConnect(int error) override;
    void OnReceive(int error) override;
    void OnClose(int error) override;

private:
    bool StatusIsSuccess() const;
    // The Content-Length the header gives, or -1 when it gives none that reads as a number.
    long long AnnouncedLength() const;
    void Fail();

    int m_headerComplete = 0;
    HeaderParser m_parser;
    const unsigned short* m_host = nullptr;
    const unsigned short* m_path = nullptr;
    const unsigned short* m_postData = nullptr;
    NetStream* m_stream = nullptr;
    long long m_announcedLength = -1;
    long long m_bodyLength = 0; // [bytes]
};
