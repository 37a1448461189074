#include "utility/network/NetStream.h"

#include "framework/archive/CFile.h"
#include "framework/exceptions/CException.h"
#include "utility/network/CrackURL.h"
#include "utility/strings/ConvertStringToIntegerW.h"

#include <string>
#include <vector>

namespace {

// Bytes that would end the request line or start a new header if copied into the request.
bool HoldsUnsafeBytes(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < 0x21 || text[i] == 0x7F)
            return true;
    }
    return false;
}

// The digits after the host's colon read without wrapping, so that a number too large for a port
// is not taken for the port it wraps around to.
bool NamesValidPort(const CString& text) {
    int i = text.GetLength() > 0 && (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
    if (i == 1 && text[0] == u'-')
        return false;
    long value = 0;
    for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > 65535)
            return false;
    }
    return value > 0;
}

} // namespace

NetStream::~NetStream() {
    m_socket.Close();
}

bool NetStream::Open(const unsigned short* url, const unsigned short* postData, int flags) {
    m_flags = flags;
    m_url = url ? CString(url) : CString();
    m_port = 80;
    // There is no encrypted transport: sending a secure URL's request in clear text would expose
    // what the caller meant to keep private.
    if (!CrackURL(url, m_kind, m_host, m_path) || URLHasScheme(url, "https://"))
        return false;
    if (m_kind == kURLKindFile)
        return ReadFile();

    if (HoldsUnsafeBytes(m_host) || HoldsUnsafeBytes(m_path))
        return false;
    const int colon = m_host.Find(u':');
    int port = 0;
    if (colon >= 0 && ConvertStringToIntegerW(m_host.Mid(colon + 1), &port, 10, false)) {
        if (!NamesValidPort(m_host.Mid(colon + 1)))
            return false;
        m_port = port;
        m_host = m_host.Left(colon);
    }
    m_hasPostData = postData != nullptr;
    m_postData = postData ? CString(postData) : CString();
    m_socket.SetRequest(m_host, m_path, m_hasPostData ? m_postData.GetAsUniCharStr() : nullptr, this);

    std::string host;
    for (int i = 0; i < m_host.GetLength(); ++i)
        host += m_host[i] < 0x80 ? static_cast<char>(m_host[i]) : '?';
    return m_socket.Connect(host.c_str(), m_port);
}

bool NetStream::ReadFile() {
    CFile file;
    if (!file.Open(m_path, CFile::modeRead))
        return false;
    OnOpen();
    std::vector<char> block(kFileBlockSize);
    for (;;) {
        UINT n = 0;
        try {
            n = file.Read(block.data(), kFileBlockSize);
        } catch (CException* e) {
            e->Delete();
            file.Abort();
            OnError();
            return true;
        }
        if (n == 0)
            break;
        OnData(block.data(), static_cast<long>(n));
    }
    file.Close();
    OnClose();
    return true;
}
