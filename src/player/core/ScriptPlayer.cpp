#include "player/core/ScriptPlayer.h"

#include "player/bitmaps/JPEGPlayState.h"
#include "player/display/DisplayList.h"
#include "player/display/SObject.h"
#include "player/sound/CSoundMix.h"

#include <cstring>
#include <new>

CompressInfo::~CompressInfo() {
    if (initialised && !finished)
        inflateEnd(&stream);
    delete[] buffer;
}

bool CompressInfo::Inflate(uint8_t* out, int room, int* produced) {
    *produced = 0;
    if (finished)
        return true;
    if (!initialised) {
        stream = z_stream{};
        if (inflateInit(&stream) != Z_OK)
            return false;
        initialised = true;
    }
    // The input is the whole buffered stream; zlib has consumed what lies before next_in.
    const uLong consumed = stream.total_in;
    stream.next_in = buffer + consumed;
    stream.avail_in = static_cast<uInt>(used - static_cast<int>(consumed));
    // Without new input there is nothing to do yet; zlib would call that an error.
    if (stream.avail_in == 0)
        return true;
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(room);
    const uLong before = stream.total_out;
    const int result = inflate(&stream, Z_NO_FLUSH);
    *produced = static_cast<int>(stream.total_out - before);
    if (result == Z_STREAM_END) {
        inflateEnd(&stream);
        finished = true;
        return true;
    }
    return result == Z_OK;
}

ScriptPlayer::ScriptPlayer() : m_characterAlloc(sizeof(SCharacter), 32, 1, 0x63686172) {
    player = this;
    ClearScript();
}

ScriptPlayer::~ScriptPlayer() {
    ClearScript();
}

void ScriptPlayer::FreeAll() {
    CSoundMix::Lock lock(theSoundMix().section);
    StopStream();
    if (rootObject && display) {
        display->RemoveObject(&display->root, depth);
        rootObject = nullptr;
    }
    for (SCharacter*& head : m_characters) {
        while (head) {
            SCharacter* c = head;
            head = c->next;
            ReleaseCharacter(c);
        }
    }
    delete compressInfo;
    compressInfo = nullptr;
    delete jpegTables;
    jpegTables = nullptr;
    curFrame = -1;
    curLabel = nullptr;
    atEnd = false;
    pos = startPos;
}

void ScriptPlayer::ClearScript() {
    CSoundMix::Lock lock(theSoundMix().section);
    FreeAll();
    delete[] m_buffer;
    m_buffer = nullptr;
    ClearState();
    headerRead = false;
    headerBytes = 0;
    declaredLength = -1;
    framesLoaded = -1;
    scanPos = 0;
    startPos = 0;
}

bool ScriptPlayer::IsComplete() const {
    return status == movieOK && headerRead && m_buffer && received >= declaredLength;
}

void ScriptPlayer::PushData(const uint8_t* data, int n) {
    PushDataBuf(data, n);
}

void ScriptPlayer::PushDataBuf(const uint8_t* data, int n) {
    // A stream procedure reads up to received on the mixer's thread.
    CSoundMix::Lock lock(theSoundMix().section);
    if (status != movieOK || n < 0)
        return;
    while (declaredLength < 0 && n > 0) {
        header[headerBytes++] = *data++;
        n--;
        if (headerBytes < 8)
            continue;
        delete compressInfo;
        compressInfo = nullptr;
        const bool plain = std::memcmp(header, "FWS", 3) == 0;
        const bool compressed = std::memcmp(header, "CWS", 3) == 0;
        if (!plain && !compressed) {
            status = movieBadHeader;
            return;
        }
        version = header[3];
        const uint32_t length = header[4] | header[5] << 8 | header[6] << 16 | uint32_t{header[7]} << 24;
        if (length <= 7) {
            status = movieBadHeader;
            return;
        }
        // The buffer holds the whole movie and one byte more; beyond the int range it cannot be.
        if (length > 0x7FFFFFFEu) {
            status = movieNoMemory;
            return;
        }
        declaredLength = static_cast<int>(length);
        if (compressed) {
            compressInfo = new (std::nothrow) CompressInfo;
            if (compressInfo) {
                compressInfo->capacity = declaredLength;
                compressInfo->buffer = new (std::nothrow) uint8_t[static_cast<size_t>(declaredLength)];
            }
            if (!compressInfo || !compressInfo->buffer) {
                status = movieNoMemory;
                return;
            }
        }
        m_buffer = new (std::nothrow) uint8_t[static_cast<size_t>(declaredLength) + 1];
        if (!m_buffer) {
            status = movieNoMemory;
            return;
        }
        std::memcpy(m_buffer, header, 8);
        script = m_buffer;
        received = 8;
        pos = 8;
    }
    if (declaredLength < 0 || !m_buffer)
        return;

    if (!compressInfo) {
        const int room = declaredLength - received;
        const int count = n < room ? n : room;
        if (count > 0) {
            std::memcpy(m_buffer + received, data, static_cast<size_t>(count));
            received += count;
        }
    } else {
        CompressInfo& ci = *compressInfo;
        const int room = ci.capacity - ci.used;
        const int count = n < room ? n : room;
        if (count > 0) {
            std::memcpy(ci.buffer + ci.used, data, static_cast<size_t>(count));
            ci.used += count;
        }
        int produced = 0;
        if (received < declaredLength &&
            !ci.Inflate(m_buffer + received, declaredLength - received, &produced)) {
            status = movieInflateFailed;
            return;
        }
        received += produced;
    }
    dataEnd = received;
    ProcessScript();
}

void ScriptPlayer::SetDataComplete(int complete) {
    CSoundMix::Lock lock(theSoundMix().section);
    if (compressInfo && status == movieOK && m_buffer && received < declaredLength) {
        int produced = 0;
        if (!compressInfo->Inflate(m_buffer + received, declaredLength - received, &produced) ||
            (produced == 0 && !compressInfo->finished)) {
            // Nothing more can arrive: a stream that cannot complete has failed.
            status = movieInflateFailed;
            return;
        }
        received += produced;
        dataEnd = received;
        ProcessScript();
    }
    if (!complete || status != movieOK)
        return;
    if (isAssetPlayer) {
        while (curFrame < numFrames - 1 && DoTag() == tagDone) {
        }
    } else {
        behaviors.DoEvent(clipEventData, 0);
    }
}

void ScriptPlayer::ProcessScript() {
    if (!m_buffer || status != movieOK)
        return;
    if (!headerRead) {
        if (received <= 20)
            return;
        SParser reader;
        reader.Attach(m_buffer, 8, received);
        SRECT rect;
        reader.GetRect(&rect);
        const int rate = reader.GetWord() << 8;
        const int count = reader.GetWord();
        // The frame header must have arrived whole.
        if (reader.exhausted)
            return;
        frameRect = rect;
        frameRate = rate;
        frameDelay = rate ? static_cast<int>(65536000LL / rate) : 0;
        numFrames = count;
        startPos = scanPos = reader.pos;
        pos = startPos;
        curFrame = -1;
        curLabel = nullptr;
        headerRead = true;
    }
    if (received >= declaredLength) {
        framesLoaded = 16000;
        return;
    }
    SParser scan;
    scan.Attach(m_buffer, scanPos, received);
    int code;
    while ((code = scan.GetTag(received)) >= 0) {
        scanPos = scan.pos = scan.tagEnd;
        if (code == stagShowFrame) {
            framesLoaded++;
            behaviors.DoEvent(clipEventData, 0);
        }
    }
}

SCharacter* ScriptPlayer::FindCharacter(uint16_t id) {
    // A stream procedure may define characters ahead of the timeline on the mixer's thread.
    CSoundMix::Lock lock(theSoundMix().section);
    SCharacter* c = m_characters[id & 0x7F];
    while (c && c->tag != id)
        c = c->next;
    // Placeholders chain to the asset's record; a chain longer than any real import is corrupt.
    for (int links = 0; c && c->type == placeholderChar; links++) {
        if (links >= 64)
            return nullptr;
        c = const_cast<SCharacter*>(reinterpret_cast<const SCharacter*>(c->data));
    }
    return c;
}

SCharacter* ScriptPlayer::CreateCharacter(uint16_t id) {
    CSoundMix::Lock lock(theSoundMix().section);
    for (SCharacter* c = m_characters[id & 0x7F]; c; c = c->next) {
        if (c->tag == id)
            return nullptr;
    }
    void* block = m_characterAlloc.Alloc();
    if (!block)
        return nullptr;
    SCharacter* c = new (block) SCharacter{};
    c->player = this;
    c->tag = id;
    RectSetEmpty(&c->bounds);
    RectSetEmpty(&c->endBounds);
    c->next = m_characters[id & 0x7F];
    m_characters[id & 0x7F] = c;
    return c;
}

void ScriptPlayer::ReleaseCharacter(SCharacter* c) {
    if (c->type == bitmapChar && c->data)
        c->bitmap.PIFree();
    if (c->type == soundChar)
        theSoundMix().FreeSound(&c->sound);
    c->~SCharacter();
    m_characterAlloc.Free(c);
}

bool ScriptPlayer::MayFree(const SCharacter* c) const {
    // A character still on the display stays: its objects, and timelines running its tags, need it.
    return !display || !display->CharacterInUse(c);
}

void ScriptPlayer::FreeCharacter(SCharacter* c) {
    CSoundMix::Lock lock(theSoundMix().section);
    if (!MayFree(c))
        return;
    for (SCharacter** link = &m_characters[c->tag & 0x7F]; *link; link = &(*link)->next) {
        if (*link == c) {
            *link = c->next;
            if (display)
                display->FreeCache();
            ReleaseCharacter(c);
            return;
        }
    }
}

void ScriptPlayer::FreeCharacters(uint16_t id) {
    CSoundMix::Lock lock(theSoundMix().section);
    SCharacter** link = &m_characters[id & 0x7F];
    while (*link) {
        SCharacter* c = *link;
        if (c->tag == id && MayFree(c)) {
            *link = c->next;
            if (display)
                display->FreeCache();
            ReleaseCharacter(c);
        } else {
            link = &c->next;
        }
    }
}

SCharacter* ScriptPlayer::FindAsset(const char* name) {
    for (SCharacter* head : m_characters) {
        for (SCharacter* c = head; c; c = c->next) {
            if (c->exportName && StrEqualNoCaseA(c->exportName, name))
                return c;
        }
    }
    return nullptr;
}
