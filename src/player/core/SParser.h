#pragma once

#include "raster/ColorTransform.h"
#include "raster/Geometry.h"
#include "raster/RColor.h"

#include <cstdint>

class CSoundChannel;

// Tag codes of the movie format that the player reads.
enum {
    stagEnd = 0,
    stagShowFrame = 1,
    stagDefineShape = 2,
    stagFreeCharacter = 3,
    stagPlaceObject = 4,
    stagRemoveObject = 5,
    stagDefineBits = 6,
    stagDefineButton = 7,
    stagJPEGTables = 8,
    stagSetBackgroundColor = 9,
    stagDefineFont = 10,
    stagDefineText = 11,
    stagDoAction = 12,
    stagDefineFontInfo = 13,
    stagDefineSound = 14,
    stagStartSound = 15,
    stagDefineButtonSound = 17,
    stagSoundStreamHead = 18,
    stagSoundStreamBlock = 19,
    stagDefineBitsLossless = 20,
    stagDefineBitsJPEG2 = 21,
    stagDefineShape2 = 22,
    stagDefineButtonCxform = 23,
    stagPathsArePostScript = 25,
    stagPlaceObject2 = 26,
    stagRemoveObject2 = 28,
    stagDefineShape3 = 32,
    stagDefineText2 = 33,
    stagDefineButton2 = 34,
    stagDefineBitsJPEG3 = 35,
    stagDefineBitsLossless2 = 36,
    stagDefineEditText = 37,
    stagDefineSprite = 39,
    stagFrameLabel = 43,
    stagSoundStreamHead2 = 45,
    stagDefineMorphShape = 46,
    stagDefineFont2 = 48,
    stagExportAssets = 56,
    stagImportAssets = 57,
    stagDefineFontInfo2 = 62,
    stagPlaceObject3 = 70,
    stagDefineFont3 = 75,
    stagDefineShape4 = 83,
    stagDefineMorphShape2 = 84,
    stagDefineBitsPtr = 1023,
};

// The bit and record reader over movie data. Every reader knows where its data ends: reading
// beyond that end answers zeros and marks the reader exhausted, so that record loops over
// truncated or corrupt data stop instead of running off the buffer.
class SParser {
public:
    const uint8_t* script = nullptr; // start of the data
    int pos = 0;                     // read position, bytes from script
    uint32_t bitBuf = 0;             // bits of the current byte not yet consumed
    int bitPos = 0;                  // number of those bits
    int tagPos = 0;                  // position of the current tag's header
    int tagEnd = 0;                  // position just after the current tag's data
    int tagCode = 0;
    int dataEnd = 0;        // bytes from script that may be read
    bool exhausted = false; // a read went past dataEnd

    void Attach(const uint8_t* data, int start, int end);

    void InitBits() {
        bitPos = 0;
        bitBuf = 0;
    }
    uint32_t GetBits(int n);
    int32_t GetSBits(int n);

    uint8_t GetByte() {
        if (pos < dataEnd && pos >= 0)
            return script[pos++];
        exhausted = true;
        return 0;
    }
    uint16_t GetWord();
    uint32_t GetDWord();
    int Remaining() const { return pos < dataEnd ? dataEnd - pos : 0; }

    // The code of the tag at pos, or -1 when its header or data lies beyond limit (pos unchanged).
    int GetTag(int limit);
    // Copies up to n bytes of the current tag.
    int GetData(void* dst, int n);
    // The NUL-terminated string at pos, in place; null when it is not terminated inside the data.
    const char* GetStringP();
    // The same string as a new copy owned by the caller (delete[]), or null.
    char* GetString();

    SRGB GetColor(int alpha);
    void GetColor(RGBI* out, int alpha);
    void GetRect(SRECT* r);
    void GetMatrix(MATRIX* m);
    void GetColorTransform(ColorTransform* cx, int alpha);
    // A sound-info record into the channel's sync flags, play range, loops and envelope; with no
    // channel the record is only read past.
    void GetSoundInfo(CSoundChannel* channel);
};

// An optional "-" and the decimal digits up to the first other character; 0 without digits.
int ToIntA(const char* s);
// The rest of s after prefix (ASCII letters compared ignoring case), or null.
const char* StripPrefixA(const char* s, const char* prefix);
// Equal ignoring the case of ASCII letters.
bool StrEqualNoCaseA(const char* a, const char* b);
