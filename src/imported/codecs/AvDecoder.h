#pragma once

#include <cstdint>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// One libavcodec audio decoder giving interleaved 16-bit samples, rounded and clamped.
class AvDecoder {
public:
    // codecId: an AVCodecID; rate and channels only for codecs that cannot read them from the data.
    AvDecoder(int codecId, int rate, int channels);
    ~AvDecoder();
    AvDecoder(const AvDecoder&) = delete;
    AvDecoder& operator=(const AvDecoder&) = delete;

    bool IsOpen() const { return m_context != nullptr; }
    void Flush();
    // Decodes one packet into at most capacity samples; answers the samples written (all channels),
    // 0 when the codec holds the packet back, -1 when it refuses it or the output would not fit.
    int32_t Decode(const uint8_t* data, int32_t size, int16_t* out, int32_t capacity);

private:
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
};
