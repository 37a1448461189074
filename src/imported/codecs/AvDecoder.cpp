#include "imported/codecs/AvDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int16_t FromFloat(float value) {
    return int16_t(std::clamp<long>(std::lrint(double(value) * 32768.0), -32768, 32767));
}

} // namespace

AvDecoder::AvDecoder(int codecId, int rate, int channels) {
    const AVCodec* codec = avcodec_find_decoder(AVCodecID(codecId));
    if (!codec)
        return;
    m_context = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (m_context && rate > 0) {
        m_context->sample_rate = rate;
        av_channel_layout_default(&m_context->ch_layout, channels);
    }
    if (!m_context || !m_frame || !m_packet || avcodec_open2(m_context, codec, nullptr) < 0) {
        avcodec_free_context(&m_context);
        m_context = nullptr;
    }
}

AvDecoder::~AvDecoder() {
    avcodec_free_context(&m_context);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
}

void AvDecoder::Flush() {
    if (m_context)
        avcodec_flush_buffers(m_context);
}

int32_t AvDecoder::Decode(const uint8_t* data, int32_t size, int16_t* out, int32_t capacity) {
    if (!m_context)
        return -1;
    if (av_new_packet(m_packet, size) < 0)
        return -1;
    std::memcpy(m_packet->data, data, size_t(size));
    const int sent = avcodec_send_packet(m_context, m_packet);
    av_packet_unref(m_packet);
    if (sent < 0)
        return -1;
    const int received = avcodec_receive_frame(m_context, m_frame);
    if (received == AVERROR(EAGAIN))
        return 0;
    if (received < 0)
        return -1;
    const int channels = m_frame->ch_layout.nb_channels;
    const int frames = m_frame->nb_samples;
    const int32_t total = channels * frames;
    int32_t written = -1;
    if (channels > 0 && total <= capacity) {
        const bool planar = av_sample_fmt_is_planar(AVSampleFormat(m_frame->format));
        for (int i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) {
                const int plane = planar ? c : 0;
                const int at = planar ? i : i * channels + c;
                int16_t sample = 0;
                switch (m_frame->format) {
                case AV_SAMPLE_FMT_FLT:
                case AV_SAMPLE_FMT_FLTP:
                    sample = FromFloat(reinterpret_cast<const float*>(m_frame->extended_data[plane])[at]);
                    break;
                case AV_SAMPLE_FMT_S16:
                case AV_SAMPLE_FMT_S16P:
                    sample = reinterpret_cast<const int16_t*>(m_frame->extended_data[plane])[at];
                    break;
                default:
                    break;
                }
                out[i * channels + c] = sample;
            }
        }
        written = total;
    }
    av_frame_unref(m_frame);
    // A packet gives at most one frame with these codecs; drain anything further so the next
    // packet starts clean.
    while (avcodec_receive_frame(m_context, m_frame) >= 0)
        av_frame_unref(m_frame);
    return written;
}
