// Compound storage streams against plain files, and the HTTP stream against curl on loopback.
#include "framework/archive/CFile.h"
#include "framework/archive/COleStreamFile.h"
#include "framework/archive/GWOle.h"
#include "imported/coretypes/char16.h"
#include "utility/network/NetStream.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kStreamSize = 100u * 1024 * 1024; // [bytes]
constexpr UINT kChunk = 64 * 1024;                 // [bytes]
constexpr int kManyStreams = 1000;


struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        GWOleInitialize();
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    FSRef Ref(const std::string& name) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary).flush();
        FSRef ref;
        FSPathMakeRef(path.c_str(), &ref, nullptr);
        return ref;
    }
    std::string folder;
};

Scratch& Files() {
    static Scratch scratch;
    return scratch;
}

void WriteAndRead(CFile& file, std::vector<char>& buffer) {
    for (size_t done = 0; done < kStreamSize; done += kChunk)
        file.Write(buffer.data(), kChunk);
    file.Seek(0, CFile::begin);
    while (file.Read(buffer.data(), kChunk) == kChunk) {
    }
}

void BM_OleStreamFileWriteRead100MB(benchmark::State& state) {
    std::vector<char> buffer(kChunk, 'x');
    FSRef ref = Files().Ref("stream.oxa");
    for (auto _ : state) {
        IStorage* root = nullptr;
        GWStgCreateDocfileFSRef(&ref, 0, 0, 0, 0x11012, 0, &root);
        COleStreamFile file;
        file.CreateStream(root, char16_units(u"Contents"), 0x1012);
        WriteAndRead(file, buffer);
        file.Close();
        root->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * kStreamSize));
}
BENCHMARK(BM_OleStreamFileWriteRead100MB)->Unit(benchmark::kMillisecond);

void BM_CFileWriteRead100MB(benchmark::State& state) {
    std::vector<char> buffer(kChunk, 'x');
    const std::string path = Files().folder + "/plain.bin";
    const CString text(path.c_str());
    for (auto _ : state) {
        CFile file(text, CFile::modeCreate | CFile::modeReadWrite);
        WriteAndRead(file, buffer);
        file.Close();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * kStreamSize));
}
BENCHMARK(BM_CFileWriteRead100MB)->Unit(benchmark::kMillisecond);

void BM_OpenAndCommit1000Streams(benchmark::State& state) {
    FSRef ref = Files().Ref("many.oxa");
    {
        IStorage* root = nullptr;
        GWStgCreateDocfileFSRef(&ref, 0, 0, 0, 0x11012, 0, &root);
        for (int i = 0; i < kManyStreams; ++i) {
            IStream* stream = nullptr;
            root->CreateStream(("S" + std::to_string(i)).c_str(), 0x1012, 0, 0, &stream);
            stream->Write("0123456789abcdef", 16, nullptr);
            stream->Release();
        }
        root->Commit(0);
        root->Release();
    }
    for (auto _ : state) {
        IStorage* root = nullptr;
        GWStgOpenStorageFSRef(&ref, nullptr, 0x10012, nullptr, 0, &root);
        root->Commit(0);
        root->Release();
    }
}
BENCHMARK(BM_OpenAndCommit1000Streams)->Unit(benchmark::kMillisecond);

// Serves one fixed response to every connection until stopped.
class LoopbackServer {
public:
    explicit LoopbackServer(size_t bodySize)
        : m_response("HTTP/1.0 200 OK\r\n\r\n" + std::string(bodySize, 'b')) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listen, 64);
        socklen_t length = sizeof address;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            for (;;) {
                const int fd = accept(m_listen, nullptr, nullptr);
                if (fd < 0)
                    return;
                char request[4096];
                std::string seen;
                while (seen.find("\r\n\r\n") == std::string::npos) {
                    const ssize_t n = recv(fd, request, sizeof request, 0);
                    if (n <= 0)
                        break;
                    seen.append(request, static_cast<size_t>(n));
                }
                for (size_t sent = 0; sent < m_response.size();) {
                    const ssize_t n =
                        send(fd, m_response.data() + sent, m_response.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    sent += static_cast<size_t>(n);
                }
                close(fd);
            }
        });
    }
    ~LoopbackServer() {
        shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
        close(m_listen);
    }
    std::string URL() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    std::string m_response;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

struct CountingStream : NetStream {
    size_t bytes = 0;
    bool done = false;
    void OnData(const char*, long count) override { bytes += static_cast<size_t>(count); }
    void OnClose() override { done = true; }
    void OnError() override { done = true; }
};

size_t Fetch(const std::string& url) {
    const std::u16string wide(url.begin(), url.end());
    CountingStream stream;
    stream.Open(reinterpret_cast<const unsigned short*>(wide.c_str()), nullptr, 0);
    while (!stream.done)
        NetSocket::PollAll(100);
    return stream.bytes;
}

void BM_HttpBody100MB(benchmark::State& state) {
    LoopbackServer server(kStreamSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(Fetch(server.URL()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kStreamSize));
}
BENCHMARK(BM_HttpBody100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlBody100MB(benchmark::State& state) {
    LoopbackServer server(kStreamSize);
    const std::string command = "curl -s -o /dev/null " + server.URL();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kStreamSize));
}
BENCHMARK(BM_CurlBody100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HttpSmallRequests(benchmark::State& state) {
    LoopbackServer server(100);
    for (auto _ : state)
        benchmark::DoNotOptimize(Fetch(server.URL()));
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_HttpSmallRequests)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
BENCHMARK_MAIN();
