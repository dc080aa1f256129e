#include "graphics/image-decoders/PNGImageDecoder.h"
#include "zarn/Assertions.h"
#include "zarn/Threading.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <utility>

// libpng reports errors by longjmp through its own frames and through the callbacks below, so
// no object with a destructor may be alive in any of them when libpng can fail.

namespace Tessaron {

// Gamma of the display we convert for, and the file gamma assumed without (or with a
// nonsensical) gAMA chunk; together they make no correction.
static constexpr double cScreenGamma = 2.2;
static constexpr double cDefaultFileGamma = 0.45455;
// The largest gAMA value whose fixed-point form (x 100000) fits 31 bits.
static constexpr double cMaxFileGamma = 21474.83;
// Neither side of a PNG may be larger.
static constexpr png_uint_32 cMaxPNGSide = 1000000;

// Interlaced images are merged in a whole-image buffer while they decode. Freeing that buffer
// after every small image made the allocator hand its memory back to the system and fault it in
// again for the next one, so one buffer up to this size is kept for the next interlaced image,
// whichever thread decodes it; larger ones go back at once.
static constexpr size_t cMaxKeptInterlaceBuffer = 1 << 20;

class InterlaceBufferCache {
public:
    // size zeroed bytes (at least one), or null when memory runs out. capacity receives the
    // size of the block, to be handed back with it.
    static png_bytep take(size_t size, size_t& capacity) {
        size = size ? size : 1;
        Kept& kept = keptBuffer();
        png_bytep buffer = nullptr;
        {
            MutexLocker locker(kept.mutex);
            if (kept.buffer && kept.capacity >= size) {
                buffer = kept.buffer;
                capacity = kept.capacity;
                kept.buffer = nullptr;
            }
        }
        if (buffer) {
            std::memset(buffer, 0, size);
            return buffer;
        }
        capacity = size;
        return static_cast<png_bytep>(std::calloc(size, 1));
    }

    // Keeps the larger of this buffer and the one kept, if it is small enough; frees the other.
    static void give(png_bytep buffer, size_t capacity) {
        if (buffer && capacity <= cMaxKeptInterlaceBuffer) {
            Kept& kept = keptBuffer();
            MutexLocker locker(kept.mutex);
            if (!kept.buffer || kept.capacity < capacity) {
                std::swap(buffer, kept.buffer);
                kept.capacity = capacity;
            }
        }
        std::free(buffer);
    }

private:
    struct Kept {
        Mutex mutex;
        png_bytep buffer = nullptr;
        size_t capacity = 0;
    };

    static Kept& keptBuffer() {
        // Never destroyed: decoders may be deleted while the process ends.
        static Kept* kept = Zarn::fastNew<Kept>();
        return *kept;
    }
};

static void PNGAPI decodingFailed(png_structp, png_const_charp);
static void PNGAPI decodingWarning(png_structp, png_const_charp);
static void PNGAPI headerAvailable(png_structp, png_infop);
static void PNGAPI rowAvailable(png_structp, png_bytep, png_uint_32, int);
static void PNGAPI pngComplete(png_structp, png_infop);

class PNGImageReader : public Zarn::FastAllocBase {
public:
    // Null when libpng cannot make its structures.
    static PNGImageReader* create(PNGImageDecoder* decoder) {
        png_structp png =
            png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, decodingFailed, decodingWarning);
        if (!png)
            return nullptr;
        png_infop info = png_create_info_struct(png);
        if (!info) {
            png_destroy_read_struct(&png, nullptr, nullptr);
            return nullptr;
        }
        // libpng drops the row it finishes in the call that finds a wrong zlib checksum, and
        // only warns, so which rows a file shows would depend on where its bytes were cut. The
        // checksum is not checked: every row is kept, as when it is right (the chunks' CRCs
        // still guard the bytes themselves).
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        png_set_progressive_read_fn(png, decoder, headerAvailable, rowAvailable, pngComplete);
        return new PNGImageReader(png, info);
    }

    ~PNGImageReader() {
        close();
        InterlaceBufferCache::give(m_interlaceBuffer, m_interlaceBufferCapacity);
    }

    // Hands libpng the bytes it has not seen yet. False when libpng (or a callback) failed;
    // the libpng structures are gone then and this reader can only be deleted.
    bool decode(const char* bytes, size_t size, bool sizeOnly) {
        m_decodingSizeOnly = sizeOnly;
        if (!m_png)
            return false;
        if (setjmp(png_jmpbuf(m_png))) {
            // The interlace buffer stays until the reader goes, so that the rows merged before
            // the error still reach the frame.
            close();
            return false;
        }
        // A buffer that shrank since the last pass has nothing new for us.
        if (!bytes || size <= m_readOffset)
            return true;
        size_t first = m_readOffset;
        m_readOffset = size;
        m_currentBufferSize = size;
        png_process_data(m_png, m_info,
                         reinterpret_cast<png_bytep>(const_cast<char*>(bytes)) + first,
                         size - first);
        return true;
    }

    // With interlace handling libpng calls back for every row of every pass it runs, the
    // last pass of an interlaced image being 6: the call for the last row of the last pass is
    // the one that tells that every row arrived.
    void noteRow(unsigned rowIndex, int pass, unsigned height, bool interlaced) {
        if (rowIndex + 1 == height && pass == (interlaced ? 6 : 0))
            m_hadLastRow = true;
    }
    bool hadLastRow() const { return m_hadLastRow; }

    png_structp pngPtr() const { return m_png; }
    png_infop infoPtr() const { return m_info; }
    bool decodingSizeOnly() const { return m_decodingSizeOnly; }
    bool hasAlpha() const { return m_hasAlpha; }
    void setHasAlpha(bool alpha) { m_hasAlpha = alpha; }

    // Stops the current pass after the header: libpng keeps what it has buffered, and the
    // bytes of this pass it has not looked at yet are handed over again next time.
    void pauseAfterHeader() {
        size_t unprocessed = png_process_data_pause(m_png, 0);
        ASSERT(unprocessed <= m_currentBufferSize);
        m_readOffset = m_currentBufferSize - unprocessed;
    }

    // The rows of an interlaced image, merged pass after pass, followed by one flag per row
    // that says whether the row changed since it was last converted.
    bool createInterlaceBuffer(size_t rowBytes, unsigned rows) {
        // Rows of later passes merge into rows of earlier ones, so it starts zeroed.
        m_interlaceBuffer =
            InterlaceBufferCache::take(rowBytes * rows + rows, m_interlaceBufferCapacity);
        m_interlaceRowBytes = rowBytes;
        m_interlaceRows = rows;
        m_firstChangedRow = rows;
        m_changedRowsEnd = 0;
        return m_interlaceBuffer;
    }
    bool hasInterlaceBuffer() const { return m_interlaceBuffer; }
    png_bytep interlaceRow(unsigned row) const {
        ASSERT(row < m_interlaceRows);
        return m_interlaceBuffer + row * m_interlaceRowBytes;
    }
    void markRowChanged(unsigned row) {
        ASSERT(row < m_interlaceRows);
        m_interlaceBuffer[m_interlaceRows * m_interlaceRowBytes + row] = 1;
        m_firstChangedRow = std::min(m_firstChangedRow, row);
        m_changedRowsEnd = std::max(m_changedRowsEnd, row + 1);
    }
    // Calls convert(row bytes, row index) for every row that changed since the last call, top
    // to bottom.
    template <typename Convert> void takeChangedRows(Convert convert) {
        png_bytep changed = m_interlaceBuffer + m_interlaceRows * m_interlaceRowBytes;
        ASSERT(m_changedRowsEnd <= m_interlaceRows);
        for (unsigned row = m_firstChangedRow; row < m_changedRowsEnd; ++row) {
            if (changed[row]) {
                changed[row] = 0;
                convert(interlaceRow(row), row);
            }
        }
        m_firstChangedRow = m_interlaceRows;
        m_changedRowsEnd = 0;
    }

private:
    PNGImageReader(png_structp png, png_infop info) : m_png(png), m_info(info) {}

    void close() {
        if (m_png)
            png_destroy_read_struct(&m_png, &m_info, nullptr);
        m_png = nullptr;
        m_info = nullptr;
        m_readOffset = 0;
    }

    unsigned m_readOffset = 0;
    bool m_decodingSizeOnly = false;
    png_structp m_png;
    png_infop m_info;
    png_bytep m_interlaceBuffer = nullptr;
    size_t m_interlaceBufferCapacity = 0;
    size_t m_interlaceRowBytes = 0;
    unsigned m_interlaceRows = 0;
    // The rows [first, end) hold every changed row.
    unsigned m_firstChangedRow = 0;
    unsigned m_changedRowsEnd = 0;
    bool m_hasAlpha = false;
    bool m_hadLastRow = false;
    // Size of the data in the current pass, to find where a paused pass stopped.
    size_t m_currentBufferSize = 0;
};

static PNGImageDecoder* decoderFor(png_structp png) {
    return static_cast<PNGImageDecoder*>(png_get_progressive_ptr(png));
}

static void PNGAPI decodingFailed(png_structp png, png_const_charp) {
    // Errors while libpng makes its structures come before the decoder is attached.
    if (PNGImageDecoder* decoder = decoderFor(png))
        decoder->setFailed();
    png_longjmp(png, 1);
}

static void PNGAPI decodingWarning(png_structp png, png_const_charp message) {
    PNGImageDecoder* decoder = decoderFor(png);
    if (decoder && message && decoder->isFatalWarning(message))
        png_error(png, message);
}

static void PNGAPI headerAvailable(png_structp png, png_infop) {
    decoderFor(png)->headerAvailable();
}

static void PNGAPI rowAvailable(png_structp png, png_bytep rowBuffer, png_uint_32 rowIndex,
                                int interlacePass) {
    decoderFor(png)->rowAvailable(rowBuffer, rowIndex, interlacePass);
}

static void PNGAPI pngComplete(png_structp png, png_infop) {
    decoderFor(png)->pngComplete();
}

template class SingleFrameImageDecoder<PNGImageDecoder, PNGImageReader>;

PNGImageDecoder::PNGImageDecoder() = default;

PNGImageDecoder::~PNGImageDecoder() = default;

bool PNGImageDecoder::decodePass(bool sizeOnly) {
    bool decoded = m_reader->decode(dataBytes(), dataSize(), sizeOnly);
    // Every pass of an interlaced image merges into rows already shown: they are converted
    // once at the end of each decoding call (also a failed one) rather than once per pass.
    if (m_reader->hasInterlaceBuffer())
        m_reader->takeChangedRows(
            [this](const unsigned char* row, unsigned index) { convertRow(row, index); });
    return decoded;
}

void PNGImageDecoder::headerAvailable() {
    png_structp png = m_reader->pngPtr();
    png_infop info = m_reader->infoPtr();
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);

    // libpng itself refuses such sides by default; the check keeps the limit ours.
    if (width > cMaxPNGSide || height > cMaxPNGSide) {
        setFailed();
        png_longjmp(png, 1);
    }
    if (!sizeAvailableFlag() && !setSize(width, height))
        png_longjmp(png, 1);

    int bitDepth, colorType, interlaceType, compressionType, filterType;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlaceType,
                 &compressionType, &filterType);

    // Whatever the file holds, libpng hands us 8-bit RGB or RGBA.
    if (colorType == PNG_COLOR_TYPE_PALETTE || (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8))
        png_set_expand(png);
    // A tRNS chunk becomes an alpha channel.
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);

    double gamma;
    if (png_get_gAMA(png, info, &gamma)) {
        if (gamma <= 0.0 || gamma > cMaxFileGamma) {
            gamma = cDefaultFileGamma;
            png_set_gAMA(png, info, gamma);
        }
        png_set_gamma(png, cScreenGamma, gamma);
    } else {
        png_set_gamma(png, cScreenGamma, cDefaultFileGamma);
    }

    if (interlaceType == PNG_INTERLACE_ADAM7)
        png_set_interlace_handling(png);

    png_read_update_info(png, info);
    int channels = png_get_channels(png, info);
    // The row conversion reads whole 3- or 4-byte pixels; anything else is not a row we know.
    if (png_get_bit_depth(png, info) != 8 || (channels != 3 && channels != 4)) {
        setFailed();
        png_longjmp(png, 1);
    }
    m_reader->setHasAlpha(channels == 4);

    if (m_reader->decodingSizeOnly())
        m_reader->pauseAfterHeader();
}

void PNGImageDecoder::rowAvailable(unsigned char* rowBuffer, unsigned rowIndex, int interlacePass) {
    if (m_frameBufferCache.isEmpty())
        return;
    png_structp png = m_reader->pngPtr();
    png_infop info = m_reader->infoPtr();
    RGBA32Buffer& buffer = m_frameBufferCache[0];
    const int width = size().width();
    const int height = size().height();
    const size_t bytesPerPixel = m_reader->hasAlpha() ? 4 : 3;
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;

    // Pixels are only allocated once rows arrive, so a size query costs no pixel memory.
    if (buffer.status() == RGBA32Buffer::FrameEmpty) {
        if (!buffer.setSize(width, height)) {
            setFailed();
            png_longjmp(png, 1);
        }
        buffer.setStatus(RGBA32Buffer::FramePartial);
        buffer.setHasAlpha(false);
        buffer.setRect(IntRect(0, 0, width, height));
        // Passes of an interlaced image deliver parts of rows; they are merged here.
        if (interlaced &&
            !m_reader->createInterlaceBuffer(static_cast<size_t>(width) * bytesPerPixel, height)) {
            setFailed();
            png_longjmp(png, 1);
        }
    }
    m_reader->noteRow(rowIndex, interlacePass, static_cast<unsigned>(height), interlaced);

    // Rows that the current pass does not touch come without bytes.
    if (!rowBuffer || rowIndex >= static_cast<unsigned>(height))
        return;

    if (m_reader->hasInterlaceBuffer()) {
        png_progressive_combine_row(png, m_reader->interlaceRow(rowIndex), rowBuffer);
        m_reader->markRowChanged(rowIndex);
        return;
    }
    convertRow(rowBuffer, rowIndex);
}

void PNGImageDecoder::convertRow(const unsigned char* row, unsigned rowIndex) {
    RGBA32Buffer& buffer = m_frameBufferCache[0];
    const int width = size().width();
    RGBA32Buffer::PixelData* destination = buffer.pixelAt(0, rowIndex);
    if (!m_reader->hasAlpha()) {
        for (int x = 0; x < width; ++x, row += 3)
            destination[x] = 0xFF000000u | row[0] << 16 | row[1] << 8 | row[2];
        return;
    }
    unsigned alphaMask = 255;
    for (int x = 0; x < width; ++x, row += 4) {
        unsigned alpha = row[3];
        alphaMask &= alpha;
        destination[x] = RGBA32Buffer::premultipliedPixel(row[0], row[1], row[2], alpha);
    }
    if (alphaMask != 255)
        buffer.setHasAlpha(true);
}

void PNGImageDecoder::pngComplete() {
    // libpng reaches the end of the file even after the image data broke off before the last
    // row (it only warns then): such an image failed, with the rows it has.
    if (!m_reader->hadLastRow()) {
        setFailed();
        png_longjmp(m_reader->pngPtr(), 1);
    }
    if (!m_frameBufferCache.isEmpty())
        m_frameBufferCache[0].setStatus(RGBA32Buffer::FrameComplete);
}

bool PNGImageDecoder::isFatalWarning(const char* message) const {
    // A palette image whose tRNS chunk comes before its PLTE: libpng drops the transparency
    // with this warning (as it does, harmlessly, for a tRNS after the image data). The
    // transparency is then unknown, so the image fails rather than show opaque.
    static constexpr char outOfPlaceTRNS[] = "tRNS: out of place";
    if (std::strncmp(message, outOfPlaceTRNS, sizeof(outOfPlaceTRNS) - 1) || !m_reader)
        return false;
    png_structp png = m_reader->pngPtr();
    png_infop info = m_reader->infoPtr();
    return png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
           !png_get_valid(png, info, PNG_INFO_PLTE);
}

} // namespace Tessaron
