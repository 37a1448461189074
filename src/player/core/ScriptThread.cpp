#include "player/core/ScriptThread.h"

#include "player/core/SPlayer.h"
#include "player/display/DisplayList.h"
#include "player/display/SObject.h"
#include "player/sound/CSoundChannel.h"
#include "player/sound/CSoundDecomp.h"
#include "player/sound/CSoundMix.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

ScriptThread* SoundRootThread(ScriptThread* thread) {
    ScriptPlayer* movie = thread ? thread->player : nullptr;
    if (!movie)
        return thread;
    return movie->splayer ? movie->splayer : movie;
}

// The timeline's own transform, those of the clips that hold it up to its movie's root, then
// the player's when the movie is a further level.
void SoundThreadXform(ScriptThread* thread, SoundXform* out) {
    SoundXform x;
    const ScriptThread* last = nullptr;
    for (SObject* obj = thread ? thread->rootObject : nullptr; obj; obj = obj->parent) {
        if (ScriptThread* t = obj->thread; t && t != last) {
            ConcatSoundXform(&x, &x, &t->soundXform);
            last = t;
        }
    }
    ScriptThread* root = SoundRootThread(thread);
    if (root && thread && root != thread->player)
        ConcatSoundXform(&x, &x, &root->soundXform);
    *out = x;
}

const char* SoundLinkageName(const SCharacter* character) {
    return character->exportName;
}

void InstallSoundLinks() {
    static const bool installed = [] {
        CSoundMix& mix = theSoundMix();
        CSoundMix::Lock lock(mix.section);
        CSoundMix::links.rootThread = &SoundRootThread;
        CSoundMix::links.threadXform = &SoundThreadXform;
        CSoundMix::links.linkageName = &SoundLinkageName;
        return true;
    }();
    (void)installed;
}

} // namespace

ScriptThread::ScriptThread() {
    InstallSoundLinks();
    ClearState();
}

ScriptThread::~ScriptThread() {
    StopStream();
    theSoundMix().ClearXform(this);
    if (display)
        display->RemoveThread(this);
}

void ScriptThread::ClearState() {
    StopStream();
    streamFormat = 11;
    curFrame = -1;
    curLabel = nullptr;
    atEnd = false;
    seeking = false;
    received = 0;
    pos = 0;
    script = nullptr;
    dataEnd = 0;
    exhausted = false;
    numFrames = 0;
    status = 0;
    postScriptPaths = false;
    playing = true;
    loop = true;
}

bool ScriptThread::IsMainTimeline() const {
    return static_cast<const ScriptThread*>(player) == this;
}

int ScriptThread::DrawFrame(int frame, int seek) {
    // The stream procedure reads the dictionary and the stream fields on the mixer's thread.
    CSoundMix::Lock lock(theSoundMix().section);
    if (status)
        return status;
    if (!player || !player->headerRead)
        return tagWaiting;
    if ((IsMainTimeline() && player->isAssetPlayer) || unloaded)
        return tagDone;

    if (!rootObject) {
        if (!display)
            return movieNoMemory;
        SCharacter* ch = player->CreateCharacter(rootCharId);
        if (ch)
            ch->type = rootChar;
        else
            ch = player->FindCharacter(rootCharId);
        if (ch) {
            PlaceInfo info;
            info.flags = splaceCharacter;
            info.character = ch;
            info.depth = depth;
            rootObject = display->PlaceObject(&display->root, &info);
        }
        if (!rootObject)
            return movieNoMemory;
        rootObject->thread = this;
    }

    int result = tagDone;
    if (!seek) {
        while (curFrame < frame && (result = DoTag()) == tagDone) {
        }
        return result;
    }
    const bool backwards = frame < curFrame;
    if (backwards) {
        curFrame = -1;
        curLabel = nullptr;
        atEnd = false;
        pos = startPos;
        display->BeginHold(rootObject);
    }
    seeking = true;
    if (backwards)
        streamRestart = true;
    while (curFrame < frame - 1 && (result = DoTag()) == tagDone) {
    }
    seeking = false;
    result = tagDone;
    while (curFrame < frame && (result = DoTag()) == tagDone) {
    }
    if (backwards)
        display->FinishHold();
    return result;
}

int ScriptThread::DoFrame(int advance, int rebuild) {
    CSoundMix::Lock lock(theSoundMix().section);
    if (unloaded)
        return tagDone;
    behaviors.DoEvent(clipEventEnterFrame, 0);
    if (!rebuild && !playing)
        return tagDone;
    int target = curFrame + advance;
    if (IsMainTimeline() && target > player->framesLoaded)
        target = player->framesLoaded;
    int result;
    if (rebuild) {
        const int old = curFrame;
        curFrame++;
        result = DrawFrame(old, 1);
    } else {
        result = DrawFrame(target, 0);
    }
    if (result < 0) {
        StopStream();
        playing = false;
    } else if (result == tagAtEnd) {
        StopStream();
        if (loop && curFrame != 0)
            DrawFrame(0, 1);
        else
            playing = false;
    }
    return result;
}

void ScriptThread::Seek(int frame) {
    playing = false;
    StopStream();
    DrawFrame(frame > 0 ? frame : 0, 1);
}

void ScriptThread::Play(int restartAtEnd) {
    streamRestart = true;
    if (restartAtEnd && !loop && curFrame >= numFrames - 1)
        Seek(0);
    playing = true;
}

void ScriptThread::StopPlay() {
    playing = false;
    StopStream();
}

int ScriptThread::FindLabel(const char* label, int fromFrame) {
    if (!label || !script)
        return -1;
    SParser scan;
    scan.Attach(script, startPos, received);
    int frame = 0;
    for (;;) {
        const int code = scan.GetTag(received);
        if (code < 0)
            return -1;
        if (code == stagShowFrame) {
            frame++;
        } else if (code == stagFrameLabel && frame >= fromFrame) {
            scan.dataEnd = scan.tagEnd;
            if (StrEqualNoCaseA(scan.GetStringP(), label))
                return frame;
            scan.dataEnd = received;
        } else if (code == stagEnd) {
            return -1;
        }
        scan.pos = scan.tagEnd;
    }
}

int ScriptThread::DoTag() {
    if (atEnd)
        return tagAtEnd;
    const int code = GetTag(received);
    if (code < 0)
        return tagWaiting;

    // Handlers read only inside their tag.
    const int savedEnd = dataEnd;
    dataEnd = tagEnd;
    exhausted = false;
    bool defined = true;
    switch (code) {
    case stagEnd:
        atEnd = true;
        break;
    case stagDefineShape:
    case stagDefineShape2:
    case stagDefineShape3:
    case stagDefineShape4:
        DefineShape(code);
        break;
    case stagFreeCharacter:
        FreeCharacterTag();
        break;
    case stagDefineButton:
    case stagDefineButton2:
        DefineButton();
        break;
    case stagDefineFont:
        DefineFont();
        break;
    case stagDefineText:
    case stagDefineText2:
        DefineText();
        break;
    case stagDefineSound:
        DefineSound();
        break;
    case stagDefineButtonSound:
        DefineButtonExtra(0);
        break;
    case stagDefineButtonCxform:
        DefineButtonExtra(1);
        break;
    case stagDefineEditText:
        DefineEditText();
        break;
    case stagDefineSprite:
        DefineSprite();
        break;
    case stagDefineMorphShape:
    case stagDefineMorphShape2:
        DefineMorphShape(code);
        break;
    case stagDefineFont2:
    case stagDefineFont3:
        DefineFont2();
        break;
    case stagExportAssets:
        ExportAssets();
        break;
    case stagDefineBits:
    case stagDefineBitsLossless:
    case stagDefineBitsJPEG2:
    case stagDefineBitsJPEG3:
    case stagDefineBitsLossless2:
        DefineBits();
        break;
    case stagJPEGTables:
        DefineJPEGTables();
        break;
    case stagDefineBitsPtr:
        if (player->allowBitsPtr)
            DefineBitsPtr();
        break;
    default:
        defined = false;
        break;
    }
    if (!defined && !(IsMainTimeline() && player->isAssetPlayer)) {
        switch (code) {
        case stagShowFrame:
            curFrame++;
            break;
        case stagPlaceObject:
            PlaceObject();
            break;
        case stagRemoveObject:
        case stagRemoveObject2:
            RemoveObject();
            break;
        case stagSetBackgroundColor:
            if (display)
                display->SetBackgroundColor(GetColor(0), 1);
            break;
        case stagDoAction:
            if (!seeking && display)
                display->actionList.PushAction(script + pos, this);
            break;
        case stagPathsArePostScript:
            postScriptPaths = true;
            break;
        case stagPlaceObject2:
        case stagPlaceObject3:
            PlaceObject2(code);
            break;
        case stagFrameLabel:
            curLabel = GetStringP();
            break;
        case stagStartSound:
            if (!StreamPlaying() && !seeking)
                StartSound(-1, 0, 0);
            break;
        case stagSoundStreamHead:
        case stagSoundStreamHead2:
            SoundStreamHead();
            break;
        case stagSoundStreamBlock:
            if (!StreamPlaying() && !seeking)
                SoundStreamBlock();
            break;
        default:
            break;
        }
    }
    dataEnd = savedEnd;
    pos = tagEnd;
    return status;
}

SCharacter* ScriptThread::NewCharacter(uint8_t kind) {
    const uint16_t id = GetWord();
    if (exhausted)
        return nullptr;
    SCharacter* ch = player->CreateCharacter(id);
    if (!ch)
        return nullptr;
    ch->type = kind;
    ch->tagCode = static_cast<uint16_t>(tagCode);
    return ch;
}

namespace {

void SetData(SCharacter* ch, const SParser& reader) {
    ch->data = reader.script + reader.pos;
    ch->dataLength = reader.tagEnd > reader.pos ? reader.tagEnd - reader.pos : 0;
}

} // namespace

void ScriptThread::DefineShape(int code) {
    SCharacter* ch = NewCharacter(shapeChar);
    if (!ch)
        return;
    GetRect(&ch->bounds);
    if (code == stagDefineShape4) {
        SRECT edgeBounds;
        GetRect(&edgeBounds);
        GetByte();
    }
    SetData(ch, *this);
}

void ScriptThread::DefineMorphShape(int code) {
    SCharacter* ch = NewCharacter(morphShapeChar);
    if (!ch)
        return;
    GetRect(&ch->bounds);
    GetRect(&ch->endBounds);
    if (code == stagDefineMorphShape2) {
        SRECT edgeBounds;
        GetRect(&edgeBounds);
        GetRect(&edgeBounds);
        GetByte();
    }
    SetData(ch, *this);
}

void ScriptThread::DefineButton() {
    SCharacter* ch = NewCharacter(buttonChar);
    if (!ch)
        return;
    ch->trackAsMenu = tagCode == stagDefineButton2 ? GetByte() : 0;
    SetData(ch, *this);
}

void ScriptThread::DefineButtonExtra(int cxform) {
    SCharacter* ch = player->FindCharacter(GetWord());
    if (!ch || ch->type != buttonChar)
        return;
    const uint8_t*& slot = cxform ? ch->cxformData : ch->soundData;
    if (!slot)
        slot = script + pos;
}

void ScriptThread::DefineSprite() {
    SCharacter* ch = NewCharacter(spriteChar);
    if (!ch)
        return;
    ch->numFrames = GetWord();
    SetData(ch, *this);
}

void ScriptThread::DefineText() {
    SCharacter* ch = NewCharacter(textChar);
    if (!ch)
        return;
    GetRect(&ch->bounds);
    SetData(ch, *this);
}

void ScriptThread::DefineEditText() {
    SCharacter* ch = NewCharacter(editTextChar);
    if (!ch)
        return;
    GetRect(&ch->bounds);
    SetData(ch, *this);
    if (display && pos + 1 < tagEnd && !(script[pos + 1] & 0x01))
        display->devFontEdit = true;
}

void ScriptThread::DefineFont() {
    SCharacter* ch = NewCharacter(fontChar);
    if (!ch)
        return;
    SetData(ch, *this);
}

void ScriptThread::DefineFont2() {
    SCharacter* ch = NewCharacter(fontChar);
    if (!ch)
        return;
    ch->fontFlags = GetWord();
    const int nameStart = pos;
    const int nameLength = GetByte();
    pos += nameLength;
    ch->nGlyphs = GetWord();
    ch->nameHeaderSize = pos - nameStart;
    SetData(ch, *this);
}

void ScriptThread::DefineSound() {
    // An unplayable compression defines nothing. Deciding before the record exists keeps the
    // stream procedure, which defines sounds on the mixer's thread, away from freeing and the display.
    const int formatAt = pos + 2;
    const int compression = (formatAt < dataEnd ? script[formatAt] : 0) & sndCompressMask;
    if (compression != sndCompressNone && compression != sndCompressADPCM &&
        compression != sndCompressNoneI && compression != sndCompressMP3)
        return;
    SCharacter* ch = NewCharacter(soundChar);
    if (!ch)
        return;
    CSound& snd = ch->sound;
    snd.Init();
    snd.format = GetByte();
    // Counts beyond the int range are corrupt; the decoders stop at the data's end anyway.
    snd.sampleCount = static_cast<int32_t>(std::min<uint32_t>(GetDWord(), 0x7FFFFFFF));
    if (compression == sndCompressMP3)
        snd.delay = static_cast<int16_t>(GetWord());
    SetData(ch, *this);
    snd.samples = const_cast<uint8_t*>(ch->data);
    snd.dataLength = ch->dataLength;
}

bool ScriptThread::StreamPlaying() const {
    return streamChannel && streamChannel->mixer;
}

void ScriptThread::StopStream() {
    if (streamChannel) {
        CSoundMix::Lock lock(theSoundMix().section);
        CSoundChannel* channel = streamChannel;
        streamChannel = nullptr;
        channel->Stop();
        channel->Release();
    }
    streamBuffering = IsMainTimeline();
}

void ScriptThread::StartSound(int id, double seconds, int loops) {
    const bool fromTag = id < 0;
    if (fromTag)
        id = GetWord();
    SCharacter* ch = player->FindCharacter(static_cast<uint16_t>(id));
    if (!ch || ch->type != soundChar || player->noSound || exhausted)
        return;
    auto* channel = new (std::nothrow) CSoundChannel;
    if (!channel)
        return;
    channel->sound = &ch->sound;
    channel->tag = reinterpret_cast<intptr_t>(this);
    channel->transformThread = this;
    channel->character = ch;
    if (fromTag) {
        GetSoundInfo(channel);
    } else {
        if (seconds > 0)
            channel->inPoint = static_cast<int32_t>(std::min(seconds * 44100.0, double(INT32_MAX)));
        if (loops > 0)
            channel->loops = loops;
    }
    theSoundMix().AddSound(channel);
    channel->Release();
}

void ScriptThread::SoundStreamHead() {
    streamFormat = GetByte();
    streamSound.Init();
    streamSound.format = GetByte();
    streamSound.sampleCount = GetWord();
    if (streamSound.Compression() == sndCompressMP3)
        streamSound.delay = static_cast<int16_t>(GetWord());
}

void ScriptThread::SoundStreamBlock() {
    if (!playing || player->noSound)
        return;
    if (player->splayer && !player->splayer->started)
        return;
    if (streamSound.Compression() > sndCompressNoneI)
        return;
    StopStream();
    auto* channel = new (std::nothrow) CSoundChannel;
    if (!channel)
        return;
    channel->sound = &streamSound;
    channel->playedFrames = curFrame >= 1 ? curFrame * streamSound.sampleCount : 0;
    channel->streamRef = this;
    channel->transformThread = this;
    channel->streamProc = &ScriptThread::ScriptStreamProc;
    CSoundMix::Lock lock(theSoundMix().section);
    streamEnded = false;
    streamFrame = curFrame;
    // The stream reads this block again, from its header, whichever header form it was written in.
    streamPos = tagPos;
    theSoundMix().AddSound(channel);
    if (channel->mixer) {
        streamChannel = channel;
        return;
    }
    channel->Release();
}

int ScriptThread::ScriptStreamProc(CSoundChannel* channel) {
    auto* thread = static_cast<ScriptThread*>(channel->streamRef);
    return thread ? thread->DoSoundFrame(channel) : 0;
}

int ScriptThread::DoSoundFrame(CSoundChannel* channel) {
    CSoundMix::Lock lock(theSoundMix().section);
    if (streamEnded || !script)
        return 0;
    if (streamBuffering) {
        const int seconds = player->splayer ? player->splayer->soundBufferTime : 5;
        const int ahead = player->frameDelay > 0 ? seconds * 1000 / player->frameDelay : 100;
        if (int64_t{streamFrame} + ahead > player->framesLoaded)
            return 0;
        streamBuffering = false;
    }
    // The timeline's reader is left as it was: the stream reads with its own position.
    const SParser timelineReader = *this;
    int result = -1;
    Attach(script, streamPos, received);
    while (result < 0) {
        const int code = GetTag(received);
        if (code < 0) {
            streamBuffering = true;
            // Without more data to come, nothing more of the stream can arrive.
            const bool complete = player->received >= player->declaredLength && player->declaredLength > 0;
            streamEnded = complete;
            result = complete ? 1 : 0;
            break;
        }
        streamPos = tagEnd;
        dataEnd = tagEnd;
        exhausted = false;
        switch (code) {
        case stagEnd:
            streamEnded = true;
            result = 1;
            break;
        case stagShowFrame:
            streamFrame++;
            result = 1;
            break;
        case stagDefineSound:
            DefineSound();
            break;
        case stagStartSound:
            StartSound(-1, 0, 0);
            break;
        case stagSoundStreamBlock:
            // The frame's ShowFrame delivers it; a frame without a block plays a block of silence.
            StreamBlockToChannel(channel);
            break;
        default:
            break;
        }
        dataEnd = received;
        pos = streamPos;
    }
    static_cast<SParser&>(*this) = timelineReader;
    return result;
}

void ScriptThread::StreamBlockToChannel(CSoundChannel* channel) {
    const bool mp3 = streamSound.Compression() == sndCompressMP3;
    if (mp3) {
        channel->blockRemaining = GetWord();
        channel->seekSamples = static_cast<int16_t>(GetWord());
        channel->seekPending = 1;
    } else {
        channel->blockRemaining = streamSound.sampleCount;
    }
    streamSound.samples = const_cast<uint8_t*>(script + pos);
    streamSound.dataLength = tagEnd > pos ? tagEnd - pos : 0;
    if (!channel->decomp) {
        channel->position = 0;
        return;
    }
    const int32_t delay = streamSound.delay;
    streamSound.delay = 0;
    channel->decomp->Setup(&streamSound, streamRestart);
    streamSound.delay = delay;
    if (mp3)
        AdjustMp3Streaming(channel);
}

void ScriptThread::AdjustMp3Streaming(CSoundChannel* channel) {
    if (streamRestart) {
        streamRestart = false;
        if (channel->blockRemaining <= 0 && channel->seekSamples >= 0)
            return;
        streamSkipPending = true;
    }
    if (streamSkipPending && channel->blockRemaining > 0) {
        streamSkipPending = false;
        channel->blockRemaining -= channel->seekSamples;
        if (channel->seekSamples > 0)
            channel->decomp->Decompress(nullptr, channel->seekSamples);
    }
    if (channel->seekSamples < 0)
        streamSkipPending = true;
}

void ScriptThread::ExportAssets() {
    const int count = GetWord();
    for (int i = 0; i < count && !exhausted; i++) {
        const uint16_t id = GetWord();
        const char* name = GetStringP();
        if (!name)
            break;
        SCharacter* ch = player->FindCharacter(id);
        if (ch)
            ch->exportName = name;
    }
}

void ScriptThread::FreeCharacterTag() {
    // The player's own characters (movie roots and loaded movies) are not the movie's to free.
    const uint16_t id = GetWord();
    if (id < emptySpriteCharId)
        player->FreeCharacters(id);
}

void ScriptThread::PlaceObject() {
    SCharacter* ch = player->FindCharacter(GetWord());
    PlaceInfo info;
    info.depth = GetWord();
    GetMatrix(&info.matrix);
    if (pos < tagEnd) {
        GetColorTransform(&info.cxform, 0);
        info.flags |= splaceColorTransform;
    }
    if (!ch || exhausted || !display || !rootObject)
        return;
    info.character = ch;
    info.flags |= splaceCharacter | splaceMatrix;
    info.thread = this;
    display->PlaceObject(rootObject, &info);
}

void ScriptThread::PlaceObject2(int code) {
    uint32_t flags = GetByte();
    if (code == stagPlaceObject3)
        flags |= uint32_t{GetByte()} << 8;
    PlaceInfo info;
    info.depth = GetWord();
    info.thread = this;
    info.version = player->version;
    if (flags & 0x800)
        GetStringP();
    if (flags & splaceCharacter) {
        info.character = player->FindCharacter(GetWord());
        if (!info.character)
            return;
    }
    if (flags & splaceMatrix)
        GetMatrix(&info.matrix);
    if (flags & splaceColorTransform)
        GetColorTransform(&info.cxform, 1);
    if (flags & splaceRatio)
        info.ratio = GetWord();
    if (flags & splaceName)
        info.name = GetStringP();
    if (flags & splaceDefineClip)
        info.clipDepth = GetWord();
    // Clip actions are read only inside their tag.
    if (flags & splaceClipActions && pos < tagEnd) {
        info.clipActions = script + pos;
        info.clipActionsLength = tagEnd - pos;
    }
    info.flags = flags & (splaceCharacter | splaceMatrix | splaceColorTransform | splaceRatio | splaceName |
                          splaceDefineClip | (info.clipActions ? uint32_t{splaceClipActions} : 0u));
    if (exhausted || !display || !rootObject)
        return;
    if (flags & 0x01)
        display->MoveObject(rootObject, &info);
    else if (info.character)
        display->PlaceObject(rootObject, &info);
}

void ScriptThread::RemoveObject() {
    if (tagCode == stagRemoveObject)
        GetWord();
    const int d = GetWord();
    if (display && rootObject && !exhausted)
        display->RemoveObject(rootObject, d);
}
