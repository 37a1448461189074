#pragma once

#include "player/sound/CSound.h"
#include "raster/Geometry.h"
#include "raster/SBitmap.h"

#include <cstdint>

class ScriptPlayer;

// Kinds of dictionary entries.
enum {
    shapeChar = 0,
    bitmapChar = 1,
    buttonChar = 2,
    fontChar = 3,
    textChar = 4,
    soundChar = 5,
    spriteChar = 6,
    morphShapeChar = 7,
    editTextChar = 9,
    placeholderChar = 96, // imported: data is the SCharacter it stands for
    loadedMovieChar = 97,
    rootChar = 98, // the main timeline of a movie
};

// Reserved character ids.
enum : uint16_t {
    rootCharId = 0xFFFE,
    loadedMovieCharId = 0xFFFD,
    emptySpriteCharId = 0xFFFC,
};

// One entry of a movie's character dictionary. The definition stays in the movie data; the
// record points at it and knows where its tag ends.
struct SCharacter {
    SCharacter* next;     // next record of the same chain
    ScriptPlayer* player; // the movie that owns the record
    uint16_t tag;         // character id
    uint8_t type;
    uint16_t tagCode; // code of the defining tag
    const uint8_t* data;
    int dataLength; // [bytes] from data to the end of the defining tag
    SRECT bounds;   // [twips] shapes, morph shapes (start shape) and texts
    const char* exportName;

    // Bitmaps: pixels are built on first use; data is then the defining tag's header.
    SBitmapCore bitmap;
    uint8_t bitmapAlpha;
    // Sprites.
    int numFrames;
    // Morph shapes.
    SRECT endBounds;
    // Buttons.
    const uint8_t* soundData;
    const uint8_t* cxformData;
    uint8_t trackAsMenu;
    // Fonts.
    const uint8_t* infoData;
    int nGlyphs;
    uint16_t fontFlags;
    int nameHeaderSize;
    // Sounds: format, frames and MP3 seek samples; the samples stay in the movie data.
    CSound sound;
};
