#include "utility/network/HttpSocket.h"

#include "utility/network/NetStream.h"
#include "utility/strings/CUTFConversion.h"

#include <cstdint>
#include <vector>

void HttpSocket::SetRequest(const unsigned short* host, const unsigned short* path,
                            const unsigned short* postData, NetStream* stream) {
    m_host = host;
    m_path = path;
    m_postData = postData;
    m_stream = stream;
}

void HttpSocket::OnConnect(int error) {
    if (error != 0) {
        Fail();
        return;
    }
    m_stream->OnOpen();
    Send(m_postData ? "POST " : "GET ");
    if (m_path && m_path[0])
        Send(m_path);
    else
        Send("/");
    Send(" HTTP/1.0\r\n");
    Send("Accept: */*\r\n");
    Send("Accept-Language: en-us\r\n");
    Send("User-Agent: Pelmora Orvex 5\r\n");
    Send("Host: ");
    Send(m_host);
    Send("\r\n");
    if (m_postData) {
        const int size = CUTFConversion::WideCharToMBChar(m_postData, -1, nullptr, 0, -1);
        std::vector<char> bytes(static_cast<size_t>(size > 0 ? size : 0) + 1);
        const int length =
            size > 0 ? CUTFConversion::WideCharToMBChar(m_postData, -1, bytes.data(), size + 1, -1) : 0;
        Send("Content-Type: application/x-www-form-urlencoded\r\n");
        Send("Content-Length: ");
        SendInt(length);
        Send("\r\n\r\n");
        Send(bytes.data(), static_cast<size_t>(length));
    } else {
        Send("\r\n");
    }
    FlushOutput();
}

void HttpSocket::OnReceive(int error) {
    if (error != 0)
        return;
    std::vector<char> buffer(kBlockSize);
    for (;;) {
        const long n = Receive(buffer.data(), buffer.size());
        if (n <= 0)
            return;
        long bodyStart = 0;
        if (!m_headerComplete) {
            while (bodyStart < n &&
                   m_parser.Parse(static_cast<unsigned char>(buffer[static_cast<size_t>(bodyStart)])))
                ++bodyStart;
            if (bodyStart == n)
                continue;
            if (m_parser.IsTooLarge() || !StatusIsSuccess()) {
                Fail();
                return;
            }
            ++bodyStart; // the byte that ended the header
            m_headerComplete = 1;
            m_announcedLength = AnnouncedLength();
        }
        if (bodyStart < n) {
            m_bodyLength += n - bodyStart;
            m_stream->OnData(buffer.data() + bodyStart, n - bodyStart);
        }
    }
}

void HttpSocket::OnClose(int error) {
    // A body cut short of the length the server announced is a broken transfer, not the end.
    if (error != 0 || !m_headerComplete || m_bodyLength < m_announcedLength) {
        Fail();
        return;
    }
    Close();
    m_stream->OnClose();
}

// Closes first: the consumer may delete the stream, and this socket with it, from OnError.
void HttpSocket::Fail() {
    Close();
    m_stream->OnError();
}

bool HttpSocket::StatusIsSuccess() const {
    const HeaderParser::Record* status = m_parser.GetFirstRecord();
    if (!status)
        return false;
    const unsigned short* line = status->name;
    static constexpr char kPrefix[] = "HTTP/";
    for (int i = 0; kPrefix[i]; ++i) {
        if (line[i] != static_cast<unsigned short>(kPrefix[i]))
            return false;
    }
    int i = 5;
    while (line[i] && line[i] != u' ')
        ++i;
    while (line[i] == u' ')
        ++i;
    for (int d = 0; d < 3; ++d) {
        if (line[i + d] < u'0' || line[i + d] > u'9')
            return false;
    }
    return line[i] == u'2' && (line[i + 3] == 0 || line[i + 3] == u' ');
}

long long HttpSocket::AnnouncedLength() const {
    const CString name("Content-Length");
    for (const HeaderParser::Record* r = m_parser.GetFirstRecord(); r; r = r->next) {
        if (!r->value || name.CompareNoCase(r->name) != 0)
            continue;
        long long length = 0;
        for (const unsigned short* d = r->value; *d >= u'0' && *d <= u'9'; ++d) {
            if (length > (INT64_MAX - 9) / 10)
                return -1;
            length = length * 10 + (*d - u'0');
        }
        return r->value[0] >= u'0' && r->value[0] <= u'9' ? length : -1;
    }
    return -1;
}
