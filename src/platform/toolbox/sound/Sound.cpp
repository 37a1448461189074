#include "platform/toolbox/sound/Sound.h"

#include "platform/host/HostAudio.h"

#include <memory>

struct SndChannel {
    SndCallBackProcPtr userRoutine = nullptr;
    std::unique_ptr<HostAudioOutput> output;
    bool failed = false;
};

OSErr SndNewChannel(SndChannelPtr* chan, int16_t synth, int32_t, SndCallBackProcPtr userRoutine) {
    if (!chan)
        return badChannel;
    *chan = nullptr;
    if (synth != sampledSynth)
        return notEnoughHardwareErr;
    *chan = new SndChannel{userRoutine, nullptr, false};
    return noErr;
}

OSErr SndDoCommand(SndChannelPtr chan, const SndCommand* cmd, bool) {
    if (!chan || !cmd)
        return badChannel;
    switch (cmd->cmd) {
    case bufferCmd: {
        const auto* header = reinterpret_cast<const ExtSoundHeader*>(cmd->param2);
        if (!header)
            return badChannel;
        if (!chan->output && !chan->failed) {
            HostAudioOutput::Format format;
            format.rate = int(header->sampleRate >> 16);
            format.channels = int(header->numChannels);
            format.bits = header->sampleSize;
            chan->output = HostAudioOutput::Open(format, [chan](int16_t param1, intptr_t param2) {
                if (chan->userRoutine) {
                    SndCommand done{callBackCmd, param1, param2};
                    chan->userRoutine(chan, &done);
                }
            });
            chan->failed = !chan->output;
        }
        if (chan->output)
            chan->output->QueueBuffer(header->samplePtr, header->numFrames);
        return noErr;
    }
    case callBackCmd:
        if (chan->output)
            chan->output->QueueCallback(cmd->param1, cmd->param2);
        return noErr;
    case nullCmd:
        return noErr;
    default:
        return badChannel;
    }
}

OSErr SndDisposeChannel(SndChannelPtr chan, bool) {
    if (!chan)
        return badChannel;
    // Destroying the output stops it at once and waits out a completion routine in progress.
    delete chan;
    return noErr;
}
