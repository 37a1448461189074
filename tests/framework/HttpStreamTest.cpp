#include "imported/coretypes/char16.h"
#include "utility/network/CrackURL.h"
#include "utility/network/HeaderParser.h"
#include "utility/network/NetStream.h"

#include "TempFolder.h"
#include "framework/application/CIdler.h"
#include "framework/archive/CFile.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::u16string Text(const unsigned short* s) {
    return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string(u"<none>");
}

// A loopback server that takes one connection, keeps the request and answers through the given
// function (or with the given pieces, each sent separately), then closes.
class OneShotServer {
public:
    explicit OneShotServer(std::function<void(int fd)> answer) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listen, 1);
        socklen_t length = sizeof address;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, answer = std::move(answer)] {
            const int fd = accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                return;
            char buffer[4096];
            while (m_request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                m_request.append(buffer, static_cast<size_t>(n));
            }
            answer(fd);
            close(fd);
        });
    }
    // Waits silenceMs after the pieces before closing.
    explicit OneShotServer(std::vector<std::string> pieces, int silenceMs = 0)
        : OneShotServer([silenceMs, pieces = std::move(pieces)](int fd) {
              for (const std::string& piece : pieces) {
                  send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
                  usleep(2000);
              }
              usleep(static_cast<useconds_t>(silenceMs) * 1000);
          }) {}
    ~OneShotServer() {
        shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
        close(m_listen);
    }
    int Port() const { return m_port; }
    const std::string& Request() const { return m_request; }

private:
    int m_listen = -1;
    int m_port = 0;
    std::string m_request;
    std::thread m_thread;
};

struct RecordingStream : NetStream {
    std::string events;
    std::string body;
    std::vector<long> blocks;
    bool done = false;
    void OnOpen() override { events += "open;"; }
    void OnData(const char* bytes, long count) override {
        body.append(bytes, static_cast<size_t>(count));
        blocks.push_back(count);
    }
    void OnClose() override {
        events += "close;";
        done = true;
    }
    void OnError() override {
        events += "error;";
        done = true;
    }
    void Pump() {
        for (int i = 0; i < 2000 && !done; ++i)
            NetSocket::PollAll(10);
    }
};

std::u16string LoopbackURL(int port, const char* path) {
    std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
    return std::u16string(url.begin(), url.end());
}

} // namespace

TEST(HttpStream, GetSendsExactRequestAndDeliversBodyAcrossBlocks) {
    OneShotServer server(
        {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nab", "c", std::string(300000, 'x')});
    RecordingStream stream;
    ASSERT_TRUE(stream.Open(char16_units(LoopbackURL(server.Port(), "").c_str()), nullptr, 7));
    EXPECT_EQ(stream.GetPort(), server.Port());
    stream.Pump();
    EXPECT_EQ(stream.events, "open;close;");
    EXPECT_EQ(stream.body, "abc" + std::string(300000, 'x'));
    EXPECT_EQ(stream.GetFlags(), 7);
    EXPECT_EQ(server.Request(), "GET / HTTP/1.0\r\nAccept: */*\r\nAccept-Language: en-us\r\n"
                                "User-Agent: Pelmora Orvex 5\r\nHost: 127.0.0.1\r\n\r\n");
    const HeaderParser::Record* status = stream.GetSocket().GetHeader().GetFirstRecord();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(Text(status->name), u"HTTP/1.0 200 OK");
    ASSERT_NE(status->next, nullptr);
    EXPECT_EQ(Text(status->next->value), u"text/plain");
    EXPECT_EQ(status->next->next, nullptr);
}

TEST(HttpStream, RunLoopIdleTimeDrivesTheStream) {
    OneShotServer server({"HTTP/1.0 200 OK\r\n\r\nidle"});
    RecordingStream stream;
    ASSERT_TRUE(stream.Open(char16_units(LoopbackURL(server.Port(), "/").c_str()), nullptr, 0));
    for (int i = 0; i < 2000 && !stream.done; ++i) {
        CIdler::DevoteTimeToIdlers();
        usleep(1000);
    }
    EXPECT_EQ(stream.events, "open;close;");
    EXPECT_EQ(stream.body, "idle");
}

TEST(HttpStream, PostSendsFormHeadersAndData) {
    OneShotServer server({"HTTP/1.0 204 No Content\r\n\r\n"});
    RecordingStream stream;
    ASSERT_TRUE(stream.Open(char16_units(LoopbackURL(server.Port(), "/cgi?x=1").c_str()),
                            char16_units(u"a=1&b=2"), 0));
    stream.Pump();
    EXPECT_EQ(stream.events, "open;close;");
    EXPECT_EQ(server.Request(),
              "POST /cgi?x=1 HTTP/1.0\r\nAccept: */*\r\nAccept-Language: en-us\r\n"
              "User-Agent: Pelmora Orvex 5\r\nHost: 127.0.0.1\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 7\r\n\r\na=1&b=2");
}

TEST(HttpStream, FailuresEndInErrorWithoutBody) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
    } cases[] = {
        {"not found", {"HTTP/1.0 404 Not Found\r\n\r\nmissing page"}},
        {"server error", {"HTTP/1.1 500 Oops\r\n\r\n"}},
        {"no status line", {"hello\r\n\r\nbody"}},
        {"header never ends", {"HTTP/1.0 200 OK\r\nX: y\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneShotServer server(c.pieces);
        RecordingStream stream;
        ASSERT_TRUE(stream.Open(char16_units(LoopbackURL(server.Port(), "/p").c_str()), nullptr, 0));
        stream.Pump();
        EXPECT_EQ(stream.events, "open;error;");
        EXPECT_TRUE(stream.body.empty());
    }
    EXPECT_EQ(NetSocket::OpenSocketCount(), 0u);
}

TEST(HttpStream, BodyIsCheckedAgainstAnnouncedLength) {
    struct Case {
        const char* header;
        const char* events;
    } cases[] = {
        {"Content-Length: 10", "open;close;"},
        {"content-length: 5", "open;close;"}, // more than announced is still delivered
        {"Content-Length: 1000000", "open;error;"},
        {"Content-Length: many", "open;close;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        OneShotServer server({std::string("HTTP/1.0 200 OK\r\n") + c.header + "\r\n\r\n0123456789"});
        RecordingStream stream;
        ASSERT_TRUE(stream.Open(char16_units(LoopbackURL(server.Port(), "/").c_str()), nullptr, 0));
        stream.Pump();
        EXPECT_EQ(stream.events, c.events);
        EXPECT_EQ(stream.body, "0123456789");
    }
}

TEST(HttpStream, ConnectionResetInBodyEndsInError) {
    // The reset follows a steady stream at once, so that it meets the client in the middle of
    // its reads as well as between them.
    OneShotServer server([](int fd) {
        const std::string part = "HTTP/1.0 200 OK\r\n\r\n" + std::string(8 << 20, 'b');
        send(fd, part.data(), part.size(), MSG_NOSIGNAL);
        const linger abort{1, 0}; // close with a reset
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    });
    RecordingStream stream;
    ASSERT_TRUE(stream.Open(char16_units(LoopbackURL(server.Port(), "/").c_str()), nullptr, 0));
    stream.Pump();
    EXPECT_EQ(stream.events, "open;error;");
    EXPECT_EQ(NetSocket::OpenSocketCount(), 0u);
}

TEST(HttpStream, HeaderWithoutEndIsCutOffWithError) {
    const std::string manyRecords = [] {
        std::string lines;
        for (int i = 0; i < 400; ++i)
            lines += "X-Fill: " + std::to_string(i) + "\r\n";
        return lines;
    }();
    const std::string longLine(HeaderParser::kMaxHeaderBytes, 'L');
    for (const std::string* filler : {&manyRecords, &longLine}) {
        // Sends the filler until the client hangs up, but never more than 64 MB.
        OneShotServer server([filler](int fd) {
            send(fd, "HTTP/1.0 200 OK\r\n", 17, MSG_NOSIGNAL);
            for (size_t sent = 0; sent < (64u << 20); sent += filler->size()) {
                if (send(fd, filler->data(), filler->size(), MSG_NOSIGNAL) <= 0)
                    break;
            }
        });
        RecordingStream stream;
        ASSERT_TRUE(stream.Open(char16_units(LoopbackURL(server.Port(), "/").c_str()), nullptr, 0));
        stream.Pump();
        EXPECT_EQ(stream.events, "open;error;");
        EXPECT_TRUE(stream.body.empty());
        int records = 0;
        for (const HeaderParser::Record* r = stream.GetSocket().GetHeader().GetFirstRecord(); r; r = r->next)
            ++records;
        EXPECT_LE(records, HeaderParser::kMaxRecords);
    }
}

TEST(HttpStream, SilentServerTimesOutWithError) {
    OneShotServer server({"HTTP/1.0 200 OK\r\n"}, 400);
    RecordingStream stream;
    ASSERT_TRUE(stream.Open(char16_units(LoopbackURL(server.Port(), "/").c_str()), nullptr, 0));
    stream.GetSocket().SetIdleTimeout(50);
    stream.Pump();
    EXPECT_EQ(stream.events, "open;error;");
}

TEST(HttpStream, RefusedConnectionEndsInError) {
    int port = 0;
    {
        OneShotServer server(std::vector<std::string>{});
        port = server.Port();
        // Connect once so the server's thread ends; the port is then closed.
        RecordingStream probe;
        ASSERT_TRUE(probe.Open(char16_units(LoopbackURL(port, "/").c_str()), nullptr, 0));
        probe.Pump();
    }
    RecordingStream stream;
    ASSERT_TRUE(stream.Open(char16_units(LoopbackURL(port, "/").c_str()), nullptr, 0));
    stream.Pump();
    EXPECT_EQ(stream.events, "error;");
}

TEST(HttpStream, UnsafeOrUnsplittableURLsAreRefused) {
    TempFolder folder;
    const std::string secret = folder.Path() + "/secret.txt";
    FILE* f = fopen(secret.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    const std::string cut = "file://" + secret + "%00.oxa";
    const std::u16string cutURL(cut.begin(), cut.end());
    // A listening port that a wrapped port number would reach.
    OneShotServer server(std::vector<std::string>{});
    const std::string wrapped = "http://127.0.0.1:" + std::to_string((1ll << 32) + server.Port()) + "/";
    const std::u16string wrappedURL(wrapped.begin(), wrapped.end());

    for (const char16_t* url :
         {u"http://host/a b", u"http://host/a\r\nX-Injected: 1", u"http://ho\x7Fst/", u"http:///x", u"",
          u"file://", u"http://127.0.0.1:65536/", u"http://127.0.0.1:-80/", wrappedURL.c_str(),
          u"https://127.0.0.1/", u"HTTPS://127.0.0.1:443/", cutURL.c_str()}) {
        SCOPED_TRACE(std::string(url, url + std::char_traits<char16_t>::length(url)));
        RecordingStream stream;
        EXPECT_FALSE(stream.Open(char16_units(url), nullptr, 0));
        EXPECT_EQ(stream.events, "");
    }
    RecordingStream release; // lets the server's thread end
    ASSERT_TRUE(release.Open(char16_units(LoopbackURL(server.Port(), "/").c_str()), nullptr, 0));
    release.Pump();
}

TEST(HttpStream, FileURLIsReadInBlocksBeforeOpenReturns) {
    TempFolder folder;
    const std::string path = folder.Path() + "/ten k.bin";
    std::string content(10000, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(content.data(), 1, content.size(), f);
    fclose(f);

    std::string url = "file://" + path;
    std::u16string wide(url.begin(), url.end());
    wide.replace(wide.find(u' '), 1, u"%20");
    RecordingStream stream;
    ASSERT_TRUE(stream.Open(char16_units(wide.c_str()), nullptr, 0));
    EXPECT_EQ(stream.events, "open;close;");
    EXPECT_EQ(stream.blocks, (std::vector<long>{4096, 4096, 1808}));
    EXPECT_EQ(stream.body, content);

    RecordingStream missing;
    EXPECT_FALSE(missing.Open(char16_units(u"file:///no/such/file"), nullptr, 0));
    EXPECT_EQ(missing.events, "");
}

TEST(HttpStream, CrackURLSplitsHostPortAndPath) {
    struct Case {
        const char16_t* url;
        int kind;
        const char16_t* host;
        const char16_t* path;
    } cases[] = {
        {u"http://example.com:8080/a/b?c", kURLKindHTTP, u"example.com:8080", u"/a/b?c"},
        {u"HTTPS://example.com", kURLKindHTTP, u"example.com:80", u""},
        {u"example.com/x", kURLKindHTTP, u"example.com:80", u"/x"},
        {u"ftp://files.example.com/f", kURLKindFTP, u"files.example.com:80", u"/f"},
        {u"file:///tmp/a%C3%A9", kURLKindFile, u"", u"/tmp/a\u00e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        int kind = -1;
        CString host, path;
        ASSERT_TRUE(CrackURL(char16_units(c.url), kind, host, path));
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(Text(host), c.host);
        EXPECT_EQ(Text(path), c.path);
    }
    int kind = 0;
    CString host, path;
    EXPECT_FALSE(CrackURL(char16_units(u"file:///bad%zz"), kind, host, path));
}

TEST(HeaderParser, CutsLongLinesAndKeepsColonWithoutSpaceAsName) {
    HeaderParser parser;
    std::string header = "HTTP/1.0 200 OK\r\n" + std::string(3000, 'L') + "\r\nHost:x\r\nA: b: c\r\n\r\n";
    size_t consumed = 0;
    while (consumed < header.size() && parser.Parse(static_cast<unsigned char>(header[consumed])))
        ++consumed;
    EXPECT_EQ(consumed + 1, header.size());
    EXPECT_FALSE(parser.Parse('z'));

    const HeaderParser::Record* r = parser.GetFirstRecord();
    ASSERT_NE(r, nullptr);
    r = r->next;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Text(r->name), std::u16string(HeaderParser::kMaxLine, u'L'));
    EXPECT_EQ(r->value, nullptr);
    r = r->next;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Text(r->name), u"Host:x");
    EXPECT_EQ(r->value, nullptr);
    r = r->next;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Text(r->name), u"A");
    EXPECT_EQ(Text(r->value), u"b: c");
    EXPECT_EQ(r->next, nullptr);
}

TEST(HeaderParser, StopsAtItsLimitsAndNotBefore) {
    struct Case {
        const char* name;
        int records;      // lines of "X: y" after the status line
        size_t lineBytes; // a status line this long
        bool complete;
    } cases[] = {
        {"as many records as allowed", HeaderParser::kMaxRecords - 1, 15, true},
        {"one record too many", HeaderParser::kMaxRecords, 15, false},
        {"a header as long as allowed", 0, size_t(HeaderParser::kMaxHeaderBytes) - 4, true},
        {"one byte too long", 0, size_t(HeaderParser::kMaxHeaderBytes) - 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string header = "HTTP/1.0 200 " + std::string(c.lineBytes - 13, 'k') + "\r\n";
        for (int i = 0; i < c.records; ++i)
            header += "X: y\r\n";
        header += "\r\n";
        HeaderParser parser;
        size_t consumed = 0;
        while (consumed < header.size() && parser.Parse(static_cast<unsigned char>(header[consumed])))
            ++consumed;
        EXPECT_EQ(parser.IsComplete(), c.complete);
        EXPECT_EQ(parser.IsTooLarge(), !c.complete);
        EXPECT_FALSE(parser.Parse('z'));
    }
}
