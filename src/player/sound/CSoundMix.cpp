#include "player/sound/CSoundMix.h"

#include "platform/toolbox/core/DateTime.h"
#include "platform/toolbox/core/Gestalt.h"
#include "player/sound/CSoundChannel.h"
#include "player/sound/CSoundDecomp.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

SoundPlayerLinks CSoundMix::links;

namespace {

int64_t ThreadToken() {
    static std::atomic<int64_t> nextToken{0};
    thread_local const int64_t token = nextToken++;
    return token;
}

uint8_t SilenceByte(int format) {
    return (format & snd16Bit) ? 0 : 128;
}

// The format a decompressor delivers: uncompressed data stays as stored, everything else is 16-bit.
int DecodedFormat(const CSound* sound) {
    const int base = sound->format & (sndStereo | snd16Bit | sndRateMask);
    return sound->IsCompressed() ? base | snd16Bit : base;
}

} // namespace

void CSoundMix::MPCriticalSection::SetMPMode() {
    int32_t version = 0;
    engaged = Gestalt(gestaltSystemVersion, &version) == noErr && version >= 0x1000;
}

void CSoundMix::MPCriticalSection::Enter() {
    if (engaged) {
        const int64_t me = ThreadToken();
        if (owner.load(std::memory_order_acquire) == me) {
            ++nesting;
            return;
        }
        while (lock.exchange(1, std::memory_order_acquire) != 0)
            std::this_thread::yield();
        owner.store(me, std::memory_order_release);
    }
    ++nesting;
}

void CSoundMix::MPCriticalSection::Leave() {
    if (--nesting > 0 || !engaged)
        return;
    owner.store(-1, std::memory_order_release);
    lock.store(0, std::memory_order_release);
}

CSoundMix::CSoundMix() {
    sound.format = sndStereo | snd16Bit | snd44K;
    section.SetMPMode();
}

CSoundMix::~CSoundMix() {
    RemoveAll();
    CloseDevice();
    Lock lock(section);
    FreeBuffers();
}

int32_t CSoundMix::Time() {
    return int32_t((TickCount() * 16u) & 0x7FFFFFFFu);
}

void CSoundMix::AddSound(CSoundChannel* channel) {
    if (!channel || !channel->sound || channel->mixer)
        return;
    CSound* snd = channel->sound;
    delete channel->decomp;
    channel->decomp = CreateDecompressor(snd->format & sndCompressMask);
    if (!channel->decomp)
        return;
    if (channel->streamProc) {
        // A stream's blocks are counted in frames of its sound: without any, nothing would move.
        if (snd->sampleCount <= 0)
            return;
        channel->bufferFrames[0] = channel->bufferFrames[1] = 0;
        channel->lastCallbackTime = Time();
    } else {
        if (channel->syncFlags & CSoundChannel::syncStop) {
            FreeSound(snd);
            return;
        }
        if ((channel->syncFlags & CSoundChannel::syncNoMultiple) && SoundPlaying(snd))
            return;
        const int shift = snd->RateShift();
        channel->position = std::max(channel->inPoint, 0) >> shift;
        channel->envelopePosition = 0;
        channel->end = std::min(channel->outPoint >> shift, snd->sampleCount);
        if (channel->position >= channel->end)
            return;
        channel->decomp->Setup(snd, 1);
        channel->decomp->Decompress(nullptr, channel->position);
    }
    channel->hasLastFrame = 0;

    Lock lock(section);
    PurgeList();
    channel->AddRef();
    channel->mixer = this;
    CSoundChannel** link = &channels;
    while (*link)
        link = &(*link)->next;
    *link = channel;
    if (!deviceOpen)
        OpenDevice();
    if (!deviceOpen) {
        for (CSoundChannel* c = channels; c; c = c->next)
            c->remove = 1;
        PurgeList();
    }
}

void CSoundMix::RemoveSound(CSoundChannel* channel) {
    if (!channel || channel->mixer != this)
        return;
    channel->remove = 1;
    PurgeList();
}

void CSoundMix::RemoveAll() {
    Lock lock(section);
    for (CSoundChannel* c = channels; c; c = c->next)
        c->remove = 1;
    PurgeList();
}

void CSoundMix::FreeSound(CSound* snd) {
    Lock lock(section);
    for (CSoundChannel* c = channels; c; c = c->next) {
        if (c->sound == snd)
            c->remove = 1;
    }
    PurgeList();
}

void CSoundMix::RemoveTagged(intptr_t tag, const char* linkageName) {
    Lock lock(section);
    for (CSoundChannel* c = channels; c; c = c->next) {
        if (c->tag != tag)
            continue;
        if (linkageName) {
            const char* name = c->character && links.linkageName ? links.linkageName(c->character) : nullptr;
            if (!name || std::strcmp(name, linkageName) != 0)
                continue;
        }
        c->remove = 1;
    }
    PurgeList();
}

int CSoundMix::SoundPlaying(CSound* snd) {
    Lock lock(section);
    for (CSoundChannel* c = channels; c; c = c->next) {
        if (c->sound == snd && !c->remove)
            return 1;
    }
    return 0;
}

void CSoundMix::ClearXform(ScriptThread* thread) {
    Lock lock(section);
    for (CSoundChannel* c = channels; c; c = c->next) {
        if (c->transformThread != thread)
            continue;
        ScriptThread* root = links.rootThread ? links.rootThread(thread) : nullptr;
        c->transformThread = root == thread ? nullptr : root;
    }
}

void CSoundMix::SetFormat(int format) {
    if (format == sound.format)
        return;
    CloseDevice();
    Lock lock(section);
    FreeBuffers();
    sound.format = format;
    if (channels)
        OpenDevice();
}

void CSoundMix::PurgeList() {
    Lock lock(section);
    CSoundChannel** link = &channels;
    while (CSoundChannel* c = *link) {
        if (!c->remove) {
            link = &c->next;
            continue;
        }
        *link = c->next;
        c->remove = 0;
        c->next = nullptr;
        c->mixer = nullptr;
        c->Release();
    }
}

void CSoundMix::OpenDevice() {
    if (offline || deviceOpen)
        return;
    Lock lock(section);
    const bool stereo = (sound.format & sndStereo) != 0;
    SndNewChannel(&sndChannel, sampledSynth, (stereo ? initStereo : initMono) | initNoInterp, callback);
    deviceOpen = 1;
    silentBuffers = 0;
    AllocBuffers();
    if (buffers[0] && buffers[1]) {
        for (int i = 0; i < bufferCount; ++i)
            SendBuffer(i);
    } else {
        // Nothing was queued, so no completion routine can be waiting for the lock.
        if (sndChannel)
            SndDisposeChannel(sndChannel, true);
        sndChannel = nullptr;
        deviceOpen = 0;
    }
}

void CSoundMix::CloseDevice() {
    if (offline)
        return;
    SndChannel* closing = nullptr;
    {
        Lock lock(section);
        closing = sndChannel;
        sndChannel = nullptr;
        deviceOpen = 0;
    }
    // Outside the lock: disposing waits for a completion routine that may be waiting for it.
    if (closing)
        SndDisposeChannel(closing, true);
}

uint8_t* CSoundMix::OpenMixer(int32_t length44) {
    Lock lock(section);
    bufferCount = 1;
    offline = 1;
    deviceOpen = 1;
    silentBuffers = 0;
    bufferLength44 = std::max(length44, 0);
    AllocBuffers();
    sound.sampleCount = bufferFrames;
    sound.samples = buffers[0];
    return buffers[0];
}

void CSoundMix::AllocBuffers() {
    const int32_t frames = bufferLength44 >> RateShift(sound.format);
    if (buffers[0] && frames == bufferFrames)
        return;
    FreeBuffers();
    bufferFrames = frames;
    bufferMillis = int32_t(int64_t(bufferLength44) * 65536 * 10 / 441);
    bufferBytes = frames * BytesPerBlock(sound.format);
    for (int i = 0; i < bufferCount; ++i)
        buffers[i] = new (std::nothrow) uint8_t[size_t(bufferBytes)]();
    scratchBytes = bufferLength44 * 4;
    const bool stereo = (sound.format & sndStereo) != 0;
    const bool wide = (sound.format & snd16Bit) != 0;
    for (int i = 0; i < 2; ++i) {
        ExtSoundHeader& h = headers[i];
        h = ExtSoundHeader{};
        h.samplePtr = buffers[i];
        h.numChannels = stereo ? 2 : 1;
        h.sampleRate = uint32_t(kRateTable[RateCode(sound.format)]) << 16;
        h.encode = extSH;
        h.baseFrequency = 60;
        h.numFrames = uint32_t(bufferFrames);
        h.sampleSize = wide ? 16 : 8;
    }
    for (uint8_t*& s : scratch)
        s = new (std::nothrow) uint8_t[size_t(scratchBytes)];
    scratchNext = 0;
}

void CSoundMix::FreeBuffers() {
    for (uint8_t*& b : buffers) {
        delete[] b;
        b = nullptr;
    }
    for (uint8_t*& s : scratch) {
        delete[] s;
        s = nullptr;
    }
    if (offline)
        sound.samples = nullptr;
}

void CSoundMix::FillEvent(CSoundChannel* channel, uint8_t* dest, int32_t frames, int decodedFormat) {
    CSound* snd = channel->sound;
    const int bpb = BytesPerBlock(decodedFormat);
    while (frames > 0) {
        const int32_t left = channel->end - channel->position;
        if (left > 0) {
            const int32_t taken = std::min(frames, left);
            channel->decomp->Decompress(dest, taken);
            channel->position += taken;
            frames -= taken;
            if (dest)
                dest += int64_t(taken) * bpb;
            continue;
        }
        if (--channel->loops > 0) {
            channel->position = std::max(channel->inPoint, 0) >> snd->RateShift();
            channel->decomp->Setup(snd, 1);
            channel->decomp->Decompress(nullptr, channel->position);
            continue;
        }
        if (dest)
            std::memset(dest, SilenceByte(decodedFormat), size_t(frames) * size_t(bpb));
        channel->remove = 1;
        return;
    }
}

void CSoundMix::FillStream(CSoundChannel* channel, uint8_t* dest, int32_t frames, int decodedFormat,
                           int index) {
    const int bpb = BytesPerBlock(decodedFormat);
    channel->bufferFrames[index] = 0;
    while (frames > 0) {
        if (channel->blockRemaining > 0) {
            const int32_t taken = std::min(frames, channel->blockRemaining);
            if (channel->silent) {
                if (dest)
                    std::memset(dest, SilenceByte(decodedFormat), size_t(taken) * size_t(bpb));
            } else {
                channel->decomp->Decompress(dest, taken);
            }
            if (!channel->stalled)
                channel->bufferFrames[index] += taken;
            channel->blockRemaining -= taken;
            frames -= taken;
            if (dest)
                dest += int64_t(taken) * bpb;
            continue;
        }
        channel->stalled = channel->streamProc(channel) == 0;
        if (channel->blockRemaining > 0) {
            channel->silent = 0;
            continue;
        }
        if (channel->seekPending) {
            channel->seekPending = 0;
            if (channel->seekSamples < 0) {
                channel->blockRemaining = -channel->seekSamples;
                channel->seekSamples = 0;
            }
        } else {
            // A procedure that swapped in a sound without frames gets silence for the rest.
            channel->blockRemaining = channel->sound->sampleCount > 0 ? channel->sound->sampleCount : frames;
        }
        channel->silent = 1;
    }
}

void CSoundMix::BuildBuffer(int index) {
    Lock lock(section);
    if (!deviceOpen || index < 0 || index >= bufferCount || !buffers[index])
        return;
    uint8_t* sources[8];
    int sourceCount = 0;
    bool active = false;
    for (CSoundChannel* channel = channels; channel; channel = channel->next) {
        if (channel->remove)
            continue;
        active = true;
        CSound* snd = channel->sound;
        uint8_t* dest = nullptr;
        if (sourceCount < 8 && scratch[scratchNext])
            dest = scratch[scratchNext++];
        const int decodedFormat = DecodedFormat(snd);
        const int bpb = BytesPerBlock(decodedFormat);
        const int32_t frames = bufferLength44 >> snd->RateShift();
        if (channel->streamProc) {
            FillStream(channel, dest, frames, decodedFormat, index);
            if (channel->fadeInPending) {
                channel->fadeInPending = 0;
                SoundEnvelope fade;
                fade.count = 2;
                fade.points[0] = {0, 0, 0};
                fade.points[1] = {std::min(bufferLength44, 11025), 32768, 32768};
                if (dest)
                    ApplyEnvelope(decodedFormat, dest, bufferLength44, 0, &fade);
            }
        } else {
            FillEvent(channel, dest, frames, decodedFormat);
        }
        if (dest) {
            alignas(4) uint8_t last[4];
            std::memcpy(last, dest + int64_t(std::max(frames - 1, 0)) * bpb, size_t(bpb));
            if (!channel->hasLastFrame) {
                std::memcpy(channel->lastFrame, dest, size_t(bpb));
                channel->hasLastFrame = 1;
            }
            ConvertSound(dest, bufferLength44, decodedFormat, sound.format, channel->lastFrame);
            std::memcpy(channel->lastFrame, last, size_t(bpb));
            HoldLastFrame(dest, frames, snd->RateShift());
        }
        if (channel->envelope.count > 0) {
            if (dest)
                ApplyEnvelope(sound.format, dest, bufferLength44, channel->envelopePosition,
                              &channel->envelope);
            channel->envelopePosition += bufferLength44;
        }
        if (dest && channel->transformThread && links.threadXform) {
            SoundXform xform;
            links.threadXform(channel->transformThread, &xform);
            ApplySoundXform(reinterpret_cast<int16_t*>(dest), bufferFrames, sound.format, &xform);
        }
        if (dest)
            sources[sourceCount++] = dest;
    }
    MixSources(index, sources, sourceCount);
    silentBuffers = active ? 0 : silentBuffers + 1;
    scratchNext = 0;
}

void CSoundMix::HoldLastFrame(uint8_t* dest, int32_t sourceFrames, int sourceShift) const {
    // A buffer length that is not a multiple of the rate step leaves the converted data a frame
    // or so short of the buffer: hold the last frame rather than mix what the scratch held before.
    const int outShift = RateShift(sound.format);
    const int32_t converted = sourceShift >= outShift ? sourceFrames << (sourceShift - outShift)
                                                      : sourceFrames >> (outShift - sourceShift);
    if (converted >= bufferFrames)
        return;
    const int bpb = BytesPerBlock(sound.format);
    for (int32_t f = converted; f < bufferFrames; ++f) {
        if (converted > 0)
            std::memcpy(dest + int64_t(f) * bpb, dest + int64_t(converted - 1) * bpb, size_t(bpb));
        else
            std::memset(dest + int64_t(f) * bpb, SilenceByte(sound.format), size_t(bpb));
    }
}

void CSoundMix::MixSources(int index, uint8_t* const* sources, int count) {
    uint8_t* out = buffers[index];
    const int32_t samples = bufferFrames * ((sound.format & sndStereo) ? 2 : 1);
    if (count == 0) {
        std::memset(out, SilenceByte(sound.format), size_t(bufferBytes));
        return;
    }
    if (count == 1) {
        std::memcpy(out, sources[0], size_t(bufferBytes));
        return;
    }
    if (sound.format & snd16Bit) {
        auto* mix = reinterpret_cast<int16_t*>(out);
        for (int32_t i = 0; i < samples; ++i) {
            int32_t sum = 0;
            for (int s = 0; s < count; ++s)
                sum += reinterpret_cast<const int16_t*>(sources[s])[i];
            mix[i] = int16_t(std::clamp(sum, -32768, 32767));
        }
    } else {
        for (int32_t i = 0; i < samples; ++i) {
            int32_t sum = 128;
            for (int s = 0; s < count; ++s)
                sum += sources[s][i] - 128;
            out[i] = uint8_t(std::clamp(sum, 0, 255));
        }
    }
}

void CSoundMix::MixBuffer() {
    BuildBuffer(0);
}

int CSoundMix::SendBuffer(int index) {
    Lock lock(section);
    if (index < 0 || index >= 2 || !buffers[index])
        return 0;
    BuildBuffer(index);
    const SndCommand play{bufferCmd, 0, reinterpret_cast<intptr_t>(&headers[index])};
    SndDoCommand(sndChannel, &play, true);
    const SndCommand done{callBackCmd, int16_t(index), reinterpret_cast<intptr_t>(this)};
    SndDoCommand(sndChannel, &done, true);
    return 1;
}

void CSoundMix::SoundCallBack(SndChannel*, SndCommand* command) {
    auto* mix = reinterpret_cast<CSoundMix*>(command->param2);
    const int index = command->param1;
    if (!mix || index < 0 || index > 1)
        return;
    Lock lock(mix->section);
    for (CSoundChannel* c = mix->channels; c; c = c->next) {
        c->playedFrames += c->bufferFrames[index];
        c->lastCallbackTime = Time();
        c->bufferFrames[index] = 0;
    }
    if (mix->deviceOpen)
        mix->SendBuffer(index);
}

CSoundMix& theSoundMix() {
    static CSoundMix mix;
    return mix;
}
