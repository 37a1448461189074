#pragma once

// JPEG data made and read with libjpeg for tests and benchmarks: whole images, the tables and the
// abbreviated image of one picture as movies carry them apart, and reference decodings.

#include "scenes/MovieBuilder.h"

#include <jpeglib.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace movie {

class JpegWriter {
public:
    JpegWriter(int width, int height, int quality) {
        m_cinfo.err = jpeg_std_error(&m_err);
        jpeg_create_compress(&m_cinfo);
        m_cinfo.image_width = static_cast<JDIMENSION>(width);
        m_cinfo.image_height = static_cast<JDIMENSION>(height);
        m_cinfo.input_components = 3;
        m_cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&m_cinfo);
        jpeg_set_quality(&m_cinfo, quality, TRUE);
    }
    ~JpegWriter() {
        jpeg_destroy_compress(&m_cinfo);
        std::free(m_out);
    }
    JpegWriter(const JpegWriter&) = delete;
    JpegWriter& operator=(const JpegWriter&) = delete;

    Bytes Tables() {
        Begin();
        jpeg_write_tables(&m_cinfo);
        return Take();
    }
    // The image from RGB rows; without tables when they were written apart.
    Bytes Image(const std::vector<uint8_t>& rgb, bool withTables) {
        Begin();
        if (!withTables)
            jpeg_suppress_tables(&m_cinfo, TRUE);
        jpeg_start_compress(&m_cinfo, withTables ? TRUE : FALSE);
        const size_t stride = static_cast<size_t>(m_cinfo.image_width) * 3;
        while (m_cinfo.next_scanline < m_cinfo.image_height) {
            JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + m_cinfo.next_scanline * stride;
            jpeg_write_scanlines(&m_cinfo, &row, 1);
        }
        jpeg_finish_compress(&m_cinfo);
        return Take();
    }

private:
    void Begin() {
        std::free(m_out);
        m_out = nullptr;
        m_size = 0;
        jpeg_mem_dest(&m_cinfo, &m_out, &m_size);
    }
    Bytes Take() { return Bytes(m_out, m_out + m_size); }

    jpeg_compress_struct m_cinfo;
    jpeg_error_mgr m_err;
    unsigned char* m_out = nullptr;
    unsigned long m_size = 0;
};

inline Bytes EncodeJPEG(int width, int height, const std::vector<uint8_t>& rgb, int quality = 95) {
    return JpegWriter(width, height, quality).Image(rgb, true);
}

// libjpeg's own decoding into out, rows of width x components bytes in the colour space.
inline void DecodeJPEG(const Bytes& jpeg, J_COLOR_SPACE space, uint8_t* out) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = space;
    jpeg_start_decompress(&cinfo);
    const size_t stride = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

// The tables and the abbreviated image, as JPEGTables and DefineBits carry them.
inline std::pair<Bytes, Bytes> EncodeSplitJPEG(int width, int height, const std::vector<uint8_t>& rgb) {
    JpegWriter writer(width, height, 75);
    Bytes tables = writer.Tables();
    return {tables, writer.Image(rgb, false)};
}

} // namespace movie
