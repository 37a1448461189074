#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

class SParser;
struct SCharacter;

// The error manager of the player's decoders: a fatal error jumps back to the decoding call,
// which leaves the image without pixels and the decoder to be destroyed.
struct JPEGErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

// A libjpeg decompressor reading a movie's bytes in place through a 512-byte window.
struct JPEGPlayState {
    jpeg_decompress_struct cinfo;
    JPEGErrorManager error;
    jpeg_source_mgr source;
    uint8_t buffer[512];
    SParser* parser = nullptr;
    bool created = false;
    bool imageHeaderRead = false; // the tables were followed by an image's header, which is not read twice
    uint8_t* rowBuffer = nullptr; // the scanline being converted, freed however decoding ends

    JPEGPlayState() = default;
    JPEGPlayState(const JPEGPlayState&) = delete;
    JPEGPlayState& operator=(const JPEGPlayState&) = delete;
    ~JPEGPlayState();

    void Destroy();
};

// Fills an error manager whose fatal error returns to the decoding call and that reports nothing.
jpeg_error_mgr* jpeg_afx_error(jpeg_error_mgr* err);

// Sets the decoder up on the parser and reads the tables; 0 when the data cannot be read.
int ReadJPEGTables(JPEGPlayState* state, SParser* parser);
// Decodes one image into the bitmap character as 32-bit pixels; 0 on a decoding failure.
int ReadJPEGImage(JPEGPlayState* state, SCharacter* ch, int unused);
