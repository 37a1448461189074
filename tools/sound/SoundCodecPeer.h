#pragma once

// libavcodec as the peer of the sound codecs, for the tests and the benchmark: it makes
// fixtures and decodes them side by side.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace soundpeer {

// Interleaved 16-bit test material: a sine on the left, a faster one on the right.
inline std::vector<int16_t> Tone(int frames, int channels, int rate, double amplitude = 12000) {
    std::vector<int16_t> out(size_t(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            out[size_t(i) * channels + c] =
                int16_t(amplitude * std::sin(2 * M_PI * (440.0 + 330.0 * c) * i / rate) + (i % 7) * 40);
    }
    return out;
}

// Encodes interleaved 16-bit samples; each packet's bytes in order. Empty when the encoder is missing.
inline std::vector<std::vector<uint8_t>> Encode(const char* encoderName, const std::vector<int16_t>& samples,
                                                int channels, int rate) {
    std::vector<std::vector<uint8_t>> packets;
    const AVCodec* codec = avcodec_find_encoder_by_name(encoderName);
    if (!codec)
        return packets;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_rate = rate;
    av_channel_layout_default(&context->ch_layout, channels);
    context->sample_fmt = codec->sample_fmts[0];
    context->bit_rate = 128000;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return packets;
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const int total = int(samples.size()) / channels;
    const int frameSize = context->frame_size > 0 ? context->frame_size : 1024;
    auto drain = [&] {
        while (avcodec_receive_packet(context, packet) >= 0) {
            packets.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
    };
    for (int at = 0; at < total; at += frameSize) {
        const int n = std::min(frameSize, total - at);
        // Encoders with a fixed frame size take only whole frames.
        if (n < frameSize && !(codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) &&
            context->frame_size > 0)
            break;
        frame->nb_samples = n;
        frame->format = context->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        frame->sample_rate = rate;
        av_frame_get_buffer(frame, 0);
        const bool planar = av_sample_fmt_is_planar(context->sample_fmt);
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                const int16_t s = samples[size_t(at + i) * channels + c];
                const int plane = planar ? c : 0;
                const int index = planar ? i : i * channels + c;
                if (context->sample_fmt == AV_SAMPLE_FMT_FLT || context->sample_fmt == AV_SAMPLE_FMT_FLTP)
                    reinterpret_cast<float*>(frame->extended_data[plane])[index] = float(s) / 32768.0f;
                else
                    reinterpret_cast<int16_t*>(frame->extended_data[plane])[index] = s;
            }
        }
        avcodec_send_frame(context, frame);
        av_frame_unref(frame);
        drain();
    }
    avcodec_send_frame(context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return packets;
}

// Decodes packets in order through one decoder to interleaved 16-bit samples.
inline std::vector<int16_t> DecodePackets(const char* decoderName,
                                          const std::vector<std::vector<uint8_t>>& packets, int channels,
                                          int rate) {
    std::vector<int16_t> out;
    const AVCodec* codec = avcodec_find_decoder_by_name(decoderName);
    if (!codec)
        return out;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_rate = rate;
    av_channel_layout_default(&context->ch_layout, channels);
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return out;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (const std::vector<uint8_t>& bytes : packets) {
        av_new_packet(packet, int(bytes.size()));
        std::memcpy(packet->data, bytes.data(), bytes.size());
        const int sent = avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        if (sent < 0)
            continue;
        while (avcodec_receive_frame(context, frame) >= 0) {
            const AVSampleFormat format = AVSampleFormat(frame->format);
            const bool planar = av_sample_fmt_is_planar(format);
            const bool isFloat = format == AV_SAMPLE_FMT_FLT || format == AV_SAMPLE_FMT_FLTP;
            for (int i = 0; i < frame->nb_samples; ++i) {
                for (int c = 0; c < channels; ++c) {
                    const int plane = planar ? c : 0;
                    const int at = planar ? i : i * channels + c;
                    if (isFloat) {
                        const double v = reinterpret_cast<const float*>(frame->extended_data[plane])[at];
                        out.push_back(int16_t(std::clamp<long>(std::lrint(v * 32768.0), -32768, 32767)));
                    } else {
                        out.push_back(reinterpret_cast<const int16_t*>(frame->extended_data[plane])[at]);
                    }
                }
            }
            av_frame_unref(frame);
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return out;
}

inline std::vector<int16_t> Decode(const char* decoderName, const std::vector<uint8_t>& bytes, int channels,
                                   int rate) {
    return DecodePackets(decoderName, {bytes}, channels, rate);
}

} // namespace soundpeer
