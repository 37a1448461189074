#include "player/bitmaps/JPEGPlayState.h"

#include "player/core/SCharacter.h"
#include "player/core/SParser.h"
#include "raster/SBitmap.h"

#include <cstdlib>
#include <cstring>

namespace {

// The decoder's input ends in an end-of-image marker once the movie's data is used up.
const uint8_t kEndOfImage[2] = {0xFF, 0xD9};

JPEGPlayState* StateOf(j_decompress_ptr cinfo) {
    return reinterpret_cast<JPEGPlayState*>(reinterpret_cast<uint8_t*>(cinfo) -
                                            offsetof(JPEGPlayState, cinfo));
}

[[noreturn]] void afx_error_exit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JPEGErrorManager*>(cinfo->err)->jump, 1);
}

void afx_jpeg_null(j_common_ptr) {}

void afx_jpeg_null_int(j_common_ptr, int) {}

void afx_jpeg_null_char(j_common_ptr, char*) {}

void play_init_source(j_decompress_ptr) {}

void play_term_source(j_decompress_ptr) {}

boolean play_fill_input_buffer(j_decompress_ptr cinfo) {
    JPEGPlayState* state = StateOf(cinfo);
    const int n = state->parser ? state->parser->GetData(state->buffer, sizeof state->buffer) : 0;
    if (n > 0) {
        state->source.next_input_byte = state->buffer;
        state->source.bytes_in_buffer = static_cast<size_t>(n);
    } else {
        state->source.next_input_byte = kEndOfImage;
        state->source.bytes_in_buffer = sizeof kEndOfImage;
    }
    return TRUE;
}

void play_skip_input_data(j_decompress_ptr cinfo, long n) {
    JPEGPlayState* state = StateOf(cinfo);
    if (n <= 0)
        return;
    while (static_cast<size_t>(n) > state->source.bytes_in_buffer) {
        n -= static_cast<long>(state->source.bytes_in_buffer);
        play_fill_input_buffer(cinfo);
        // The fake end marker is all that is left: skipping stops there.
        if (state->source.next_input_byte == kEndOfImage)
            return;
    }
    state->source.next_input_byte += n;
    state->source.bytes_in_buffer -= static_cast<size_t>(n);
}

} // namespace

jpeg_error_mgr* jpeg_afx_error(jpeg_error_mgr* err) {
    std::memset(err, 0, sizeof *err);
    err->error_exit = afx_error_exit;
    err->emit_message = afx_jpeg_null_int;
    err->output_message = afx_jpeg_null;
    err->format_message = afx_jpeg_null_char;
    err->reset_error_mgr = afx_jpeg_null;
    return err;
}

JPEGPlayState::~JPEGPlayState() {
    Destroy();
}

void JPEGPlayState::Destroy() {
    std::free(rowBuffer);
    rowBuffer = nullptr;
    if (created)
        jpeg_destroy_decompress(&cinfo);
    created = false;
}

int ReadJPEGTables(JPEGPlayState* state, SParser* parser) {
    state->Destroy();
    state->cinfo.err = jpeg_afx_error(&state->error.pub);
    if (setjmp(state->error.jump)) {
        state->Destroy();
        return 0;
    }
    jpeg_CreateDecompress(&state->cinfo, JPEG_LIB_VERSION, sizeof state->cinfo);
    state->created = true;
    state->source.init_source = play_init_source;
    state->source.fill_input_buffer = play_fill_input_buffer;
    state->source.skip_input_data = play_skip_input_data;
    state->source.resync_to_restart = jpeg_resync_to_restart;
    state->source.term_source = play_term_source;
    state->source.next_input_byte = nullptr;
    state->source.bytes_in_buffer = 0;
    state->cinfo.src = &state->source;
    state->parser = parser;
    state->imageHeaderRead = jpeg_read_header(&state->cinfo, FALSE) == JPEG_HEADER_OK;
    return 1;
}

int ReadJPEGImage(JPEGPlayState* state, SCharacter* ch, int) {
    if (!state->created)
        return 0;
    SBitmapCore& bitmap = ch->bitmap;
    if (setjmp(state->error.jump)) {
        std::free(state->rowBuffer);
        state->rowBuffer = nullptr;
        while (bitmap.lockCount > 0)
            bitmap.UnlockBits();
        bitmap.PIFree();
        bitmap.PIInit();
        state->Destroy();
        return 0;
    }
    if (!state->imageHeaderRead)
        jpeg_read_header(&state->cinfo, TRUE);
    state->imageHeaderRead = false;
    // Colour images decode straight into the bitmap's blue, green, red, alpha byte order.
    const bool direct = state->cinfo.num_components == 3;
    if (direct)
        state->cinfo.out_color_space = JCS_EXT_BGRA;
    else if (state->cinfo.num_components != 1)
        state->cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&state->cinfo);
    const int width = static_cast<int>(state->cinfo.output_width);
    const int height = static_cast<int>(state->cinfo.output_height);
    const int components = state->cinfo.output_components;
    if (!bitmap.PICreate(bm32Bit, width, height, nullptr, false) || !bitmap.bitsHandle) {
        bitmap.PIInit();
        jpeg_abort_decompress(&state->cinfo);
        return 0;
    }
    state->rowBuffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * components));
    if (!state->rowBuffer) {
        bitmap.PIFree();
        bitmap.PIInit();
        jpeg_abort_decompress(&state->cinfo);
        return 0;
    }
    bitmap.LockBits();
    while (state->cinfo.output_scanline < state->cinfo.output_height) {
        uint8_t* out = bitmap.baseAddr + static_cast<size_t>(state->cinfo.output_scanline) * bitmap.rowBytes;
        JSAMPROW row = direct ? out : state->rowBuffer;
        if (jpeg_read_scanlines(&state->cinfo, &row, 1) != 1)
            break;
        if (direct)
            continue;
        const uint8_t* in = state->rowBuffer;
        for (int x = 0; x < width; x++, in += components, out += 4) {
            const uint8_t red = in[0];
            const uint8_t green = components >= 3 ? in[1] : in[0];
            const uint8_t blue = components >= 3 ? in[2] : in[0];
            out[0] = blue;
            out[1] = green;
            out[2] = red;
            out[3] = 0xFF;
        }
    }
    std::free(state->rowBuffer);
    state->rowBuffer = nullptr;
    bitmap.UnlockBits();
    jpeg_finish_decompress(&state->cinfo);
    return 1;
}
