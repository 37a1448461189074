#pragma once

#include "utility/network/HeaderParser.h"
#include "utility/network/NetSocket.h"

class NetStream;

// The HTTP/1.0 exchange of one NetStream: sends the request once connected, splits the response
// header and hands the body to the stream. A failed connection, a status outside 2xx, a header
// that never ends and a quiet server end in the stream's OnError.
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
    void Fail();

    int m_headerComplete = 0;
    HeaderParser m_parser;
    const unsigned short* m_host = nullptr;
    const unsigned short* m_path = nullptr;
    const unsigned short* m_postData = nullptr;
    NetStream* m_stream = nullptr;
};
