/*
 * Builds the inputs for deck tests: ZIP archives on disk, the XML parts that go into them, and
 * pictures encoded to bytes in memory. The XML and picture builders return strings that can serve
 * as entry contents for write_zip(), which puts them into one file. state_sizes() edits a finished
 * archive, so it has to run after write_zip(). Pictures with given pixels are encoded by stb,
 * while the flat and the header-only PNG are assembled chunk by chunk, which gives control over
 * bit depth and stated size.
 */
#include "deck_builder.hpp"

#include <stb_image_write.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace zevo::test {

void write_zip(const std::filesystem::path& path, const Entries& entries, bool stored) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create test archive");
    for (const auto& [name, content] : entries) {
        // The source only points into `entries` (the last argument, 0, leaves ownership with the
        // caller), and libzip reads it in zip_close(), so the strings must outlive that call.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        zip_int64_t index =
            source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A source belongs to the archive once zip_file_add() has succeeded; after a failure
            // it is still ours to free. zip_source_free() accepts null, which covers a source that
            // could not be made.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add test archive entry");
        }
        // Large entries are filler; the quickest deflate level keeps tests fast.
        if (stored)
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        else if (content.size() > (1u << 20))
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    }
    // The archive is written here, not in the loop. When closing fails the handle stays open, so
    // it has to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write test archive");
    }
}

// The root declares the prefixes a, r, p and asvg, so fragments can use them without declarations
// of their own. Both arguments are inserted as they are and must already be well-formed XML, with
// the background ahead of the shape tree.
std::string slide_xml(const std::string& shapes, const std::string& background) {
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<p:sld xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
           R"(xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" )"
           R"(xmlns:asvg="http://schemas.microsoft.com/office/drawing/2016/SVG/main">)"
           "<p:cSld>" +
           background + "<p:spTree>" + shapes + "</p:spTree></p:cSld></p:sld>";
}

std::string presentation_xml(const std::string& size_tag) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<p:presentation xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main">)" +
           size_tag + "<p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>";
}

std::string relationships_xml(const std::vector<std::pair<std::string, std::string>>& id_targets) {
    std::string xml =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    for (const auto& [id, target] : id_targets)
        xml += "<Relationship Id=\"" + id + "\" Type=\"image\" Target=\"" + target + "\"/>";
    return xml + "</Relationships>";
}

// An empty `text_body` leaves out the whole p:txBody element, so the shape has no text body rather
// than an empty one.
std::string shape_xml(const std::string& properties, const std::string& text_body) {
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"s\"/></p:nvSpPr><p:spPr>" + properties + "</p:spPr>" +
           (text_body.empty() ? std::string() : "<p:txBody><a:bodyPr/>" + text_body + "</p:txBody>") +
           "</p:sp>";
}

namespace {

void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

} // namespace

std::string png_bytes(const RgbaImage& picture) {
    std::string out;
    stbi_write_png_to_func(append, &out, static_cast<int>(picture.width), static_cast<int>(picture.height), 4,
                           picture.pixels.data(), static_cast<int>(picture.width * 4));
    return out;
}

std::string bmp_bytes(const RgbaImage& picture) {
    std::string out;
    stbi_write_bmp_to_func(append, &out, static_cast<int>(picture.width), static_cast<int>(picture.height), 4,
                           picture.pixels.data());
    return out;
}

// JPEG has no alpha channel and loses detail even at quality 95, so decoded pixels can differ
// slightly from the source.
std::string jpeg_bytes(const RgbaImage& picture) {
    std::string out;
    stbi_write_jpg_to_func(append, &out, static_cast<int>(picture.width), static_cast<int>(picture.height), 4,
                           picture.pixels.data(), 95);
    return out;
}

RgbaImage solid(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                std::uint8_t a) {
    RgbaImage picture = RgbaImage::make(width, height);
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = r;
        picture.pixels[i + 1] = g;
        picture.pixels[i + 2] = b;
        picture.pixels[i + 3] = a;
    }
    return picture;
}

namespace {

// PNG stores numbers with the highest byte first: 258 becomes 00 00 01 02.
void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The stated length counts the data alone, while the checksum covers the type and the data. `type`
// must have four characters.
void put_chunk(std::string& out, const char* type, const std::string& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    put_u32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                  static_cast<uInt>(typed.size()))));
}

} // namespace

std::string flat_png_bytes(std::uint32_t width, std::uint32_t height, int bits_per_channel) {
    std::string header;
    put_u32(header, width);
    put_u32(header, height);
    header += {static_cast<char>(bits_per_channel), 6, 0, 0, 0}; // RGBA, deflate, no interlace

    // Each row: filter byte 0, then the pixels (a mid grey, fully opaque).
    const std::size_t channel_bytes = bits_per_channel == 16 ? 2 : 1;
    const std::size_t pixel_bytes = 4 * channel_bytes;
    // One row is built and fed to the compressor `height` times, so the raw picture need not be
    // held whole. At 16 bits a row 2 pixels wide takes 1 + 2 * 8 = 17 bytes, with the alpha values
    // at 7 and 15.
    std::vector<unsigned char> row(1 + static_cast<std::size_t>(width) * pixel_bytes, 0x80);
    row[0] = 0;
    for (std::size_t alpha = 1 + 3 * channel_bytes; alpha < row.size(); alpha += pixel_bytes)
        std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(alpha), channel_bytes, 0xFF);
    z_stream stream{};
    if (deflateInit(&stream, 1) != Z_OK)
        throw std::runtime_error("cannot start the picture compressor");
    std::string compressed;
    std::vector<unsigned char> buffer(1 << 16);
    // The extra pass at y == height brings no input and lets deflate finish the stream.
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = last ? nullptr : row.data();
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // A full output buffer means that more may be waiting, so the call is repeated until some
        // room is left over.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);

    std::string out = "\x89PNG\r\n\x1a\n";
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", compressed);
    put_chunk(out, "IEND", {});
    return out;
}

std::string png_header_bytes(std::uint32_t width, std::uint32_t height) {
    std::string header;
    put_u32(header, width);
    put_u32(header, height);
    header += {8, 6, 0, 0, 0}; // 8-bit RGBA, deflate, no interlace
    std::string out = "\x89PNG\r\n\x1a\n";
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IEND", {});
    return out;
}

namespace {

std::uint16_t get_u16le(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

void put_u32le(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

void state_sizes(const std::filesystem::path& path, const std::vector<std::string>& names,
                 std::uint32_t size) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    struct Header {
        std::string signature;
        std::size_t size_at, name_length_at, name_at;
    };
    // Offsets from the start of a local and a central header: the unpacked size, the length of the
    // name, and the name. Both kinds are changed so that the two statements agree.
    const Header headers[] = {{"PK\x03\x04", 22, 26, 30}, {"PK\x01\x02", 24, 28, 46}};
    for (const Header& header : headers) {
        for (std::size_t at = bytes.find(header.signature); at != std::string::npos;
             at = bytes.find(header.signature, at + 4)) {
            // substr() throws when it starts past the end, so a match too close to the end stops
            // the scan; the name length lies before the name and is covered by the same check.
            if (at + header.name_at > bytes.size())
                break;
            const std::string name =
                bytes.substr(at + header.name_at, get_u16le(bytes, at + header.name_length_at));
            if (std::find(names.begin(), names.end(), name) != names.end())
                put_u32le(bytes, at + header.size_at, size);
        }
    }
    // Sizes were overwritten in place, so the file keeps its length and the offsets stored in it
    // still fit.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace zevo::test
