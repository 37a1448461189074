#pragma once

#include "player/core/SCharacter.h"
#include "player/core/ScriptThread.h"
#include "utility/collections/ChunkAlloc.h"

#include <cstdint>
#include <zlib.h>

class SPlayer;
struct JPEGPlayState;

// Movie status codes.
enum { movieOK = 0, movieBadHeader = -1, movieNoMemory = -2, movieInflateFailed = -4 };

// The inflate state of a zlib-compressed movie: the compressed bytes are buffered once and
// inflated as they arrive.
struct CompressInfo {
    int used = 0;     // compressed bytes buffered
    int capacity = 0; // = declaredLength
    uint8_t* buffer = nullptr;
    z_stream stream{};
    bool initialised = false;
    bool finished = false;

    ~CompressInfo();
    // Inflates what is buffered into out; false on a stream error.
    bool Inflate(uint8_t* out, int room, int* produced);
};

// One movie: the pushed bytes collected into one buffer, the frame header, the count of frames
// that have fully arrived and the character dictionary. It is also the movie's main timeline.
class ScriptPlayer : public ScriptThread {
public:
    int declaredLength = -1; // the header's file length; -1 until the header is in
    int headerBytes = 0;
    uint8_t header[8] = {};
    bool headerRead = false;
    int framesLoaded = -1; // last frame whose tags have all arrived; 16000 once complete
    int scanPos = 0;
    SRECT frameRect{0, 1440, 0, 1440}; // [twips]
    int frameRate = 0;                 // 16.16 frames per second
    int frameDelay = 0;                // [ms]
    int version = 0;
    bool isAssetPlayer = false;
    SPlayer* splayer = nullptr;
    ScriptPlayer* nextLayer = nullptr;
    bool solidGradients = false;
    bool noSound = false;
    bool allowBitsPtr = false; // the host lets this movie show registered in-memory bitmaps
    CompressInfo* compressInfo = nullptr;
    JPEGPlayState* jpegTables = nullptr; // the movie's shared JPEG tables

    ScriptPlayer();
    ~ScriptPlayer();

    void ClearScript();
    void FreeAll();

    void PushData(const uint8_t* data, int n);
    void PushDataBuf(const uint8_t* data, int n);
    void SetDataComplete(int complete);
    void ProcessScript();
    // The host's acceptance test: good status, frame header read, every declared byte present.
    bool IsComplete() const;
    const uint8_t* Buffer() const { return m_buffer; }

    SCharacter* FindCharacter(uint16_t id);
    SCharacter* CreateCharacter(uint16_t id);
    void FreeCharacter(SCharacter* c);
    // Unlinks and frees every record with the id.
    void FreeCharacters(uint16_t id);
    SCharacter* FindAsset(const char* name);

private:
    bool MayFree(const SCharacter* c) const;
    // Releases a record that is no longer linked.
    void ReleaseCharacter(SCharacter* c);

    uint8_t* m_buffer = nullptr; // the movie data, declaredLength + 1 bytes
    SCharacter* m_characters[128] = {};
    ChunkAlloc m_characterAlloc;
};
