#include "graphics/image-decoders/JPEGImageDecoder.h"

#include "zarn/Assertions.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

// libjpeg reports errors by longjmp out of its own frames and out of the reader's, so no object
// with a destructor may be alive in any frame between a library call and the setjmp that
// catches it.

#ifndef JCS_ALPHA_EXTENSIONS
#error "the JPEG decoder writes frame pixels through libjpeg-turbo's extended colour spaces"
#endif

namespace Tessaron {

// libjpeg writes rows straight into frame 0: the byte order of an opaque 0xAARRGGBB word in
// memory, with the alpha byte set to 0xFF by the library.
static constexpr J_COLOR_SPACE cFramePixelLayout =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// A progressive file may hold any number of scans, each of which costs a pass over the image's
// coefficients however few bytes it takes: past this many the file fails.
static constexpr int cMaxScans = 1000;

class JPEGImageReader;

namespace {

// libjpeg's source manager followed by the way back to the reader that owns it.
struct ReaderSource {
    jpeg_source_mgr manager;
    JPEGImageReader* reader;
};

// libjpeg's error manager followed by the context that its error exit returns to.
struct ReaderErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

} // namespace

class JPEGImageReader : public Zarn::FastAllocBase {
public:
    enum State {
        ReadingHeader,
        StartingDecompression,
        ProgressiveOutput,
        SequentialOutput,
        DecodingDone,
        Finished, // also after a libjpeg error
        Error,    // a colour space or size this decoder refuses
    };

    // Null when libjpeg cannot make its decompression record.
    static JPEGImageReader* create(JPEGImageDecoder* decoder) {
        JPEGImageReader* reader = new JPEGImageReader(decoder);
        if (!reader->open()) {
            delete reader;
            return nullptr;
        }
        return reader;
    }

    ~JPEGImageReader() { close(); }

    // Hands libjpeg the bytes it has not seen yet and goes as far as they allow. False when the
    // image fails; libjpeg's record is gone then and this reader can only be deleted.
    bool decode(const char* data, size_t size, bool sizeOnly, bool allDataReceived) {
        if (m_state >= Finished)
            return true;
        // No bytes of their own (a purgeable block), or fewer than were already handed over:
        // nothing new for libjpeg, and the old bytes may be gone.
        if (!data || size < m_bufferLength)
            return true;
        m_sizeOnly = sizeOnly;
        m_allDataReceived = allDataReceived;

        // libjpeg continues at its first unconsumed byte, wherever the data lives now.
        jpeg_source_mgr& source = m_source.manager;
        // What libjpeg has not consumed lies inside what it was given, and before Finished
        // its record is alive.
        ASSERT(m_open);
        ASSERT(source.bytes_in_buffer <= m_bufferLength);
        source.bytes_in_buffer += size - m_bufferLength;
        source.next_input_byte =
            reinterpret_cast<const JOCTET*>(data) + size - source.bytes_in_buffer;
        m_bufferLength = size;
        if (m_bytesToSkip)
            skipBytes(m_bytesToSkip);

        if (setjmp(m_errors.jump)) {
            fail();
            return false;
        }
        if (!advance()) {
            fail();
            return false;
        }
        return true;
    }

    // Consumes count bytes of what libjpeg holds; what has not arrived yet is skipped when it
    // does.
    void skipBytes(long count) {
        if (count <= 0)
            return;
        jpeg_source_mgr& source = m_source.manager;
        size_t now = std::min(static_cast<size_t>(count), source.bytes_in_buffer);
        source.next_input_byte += now;
        source.bytes_in_buffer -= now;
        m_bytesToSkip = count - static_cast<long>(now);
    }

    JPEGImageDecoder* decoder() const { return m_decoder; }
    jpeg_decompress_struct* info() { return &m_info; }

    static JPEGImageReader* from(j_decompress_ptr info) {
        return reinterpret_cast<ReaderSource*>(info->src)->reader;
    }

private:
    explicit JPEGImageReader(JPEGImageDecoder* decoder) : m_decoder(decoder) {}

    bool open();
    void close() {
        if (m_open)
            jpeg_destroy_decompress(&m_info);
        m_open = false;
    }
    void fail() {
        close();
        if (m_state != Error)
            m_state = Finished;
    }
    // Goes through the states as far as the data allows; false when the image fails without a
    // libjpeg error.
    bool advance();
    bool readHeader();
    // Output passes until the data runs out or the last scan has been shown (then the state is
    // DecodingDone); false when the image fails.
    bool outputProgressivePasses();

    JPEGImageDecoder* m_decoder;
    // How many bytes of the data libjpeg has been given.
    size_t m_bufferLength = 0;
    // The part of a skip request that the data did not cover yet.
    long m_bytesToSkip = 0;
    bool m_sizeOnly = false;
    bool m_allDataReceived = false;
    jpeg_decompress_struct m_info;
    ReaderErrors m_errors;
    State m_state = ReadingHeader;
    // Whether the current progressive output pass has begun: jpeg_start_output must come once
    // per pass, also when the pass has not written a row yet.
    bool m_outputPassStarted = false;
    ReaderSource m_source;
    bool m_open = false;
};

[[noreturn]] static void errorExit(j_common_ptr info) {
    longjmp(reinterpret_cast<ReaderErrors*>(info->err)->jump, 1);
}

// Corrupt-data warnings are counted by libjpeg (num_warnings) and not printed: a library does
// not write to the process's stderr.
static void ignoreMessage(j_common_ptr) {}

static void initSource(j_decompress_ptr) {}

// No more data now: libjpeg suspends, and the next pass resumes where it stopped.
static boolean fillInputBuffer(j_decompress_ptr) {
    return FALSE;
}

static void skipInputData(j_decompress_ptr info, long count) {
    JPEGImageReader::from(info)->skipBytes(count);
}

static void termSource(j_decompress_ptr info) {
    JPEGImageReader::from(info)->decoder()->jpegComplete();
}

bool JPEGImageReader::open() {
    std::memset(&m_info, 0, sizeof m_info);
    m_info.err = jpeg_std_error(&m_errors.manager);
    m_errors.manager.error_exit = errorExit;
    m_errors.manager.output_message = ignoreMessage;
    if (setjmp(m_errors.jump)) {
        // jpeg_destroy_decompress copes with a record whose memory manager never came up.
        jpeg_destroy_decompress(&m_info);
        return false;
    }
    jpeg_create_decompress(&m_info);
    m_open = true;
    m_info.mem->max_memory_to_use = JPEGImageDecoder::cMaxLibraryMemory;

    std::memset(&m_source, 0, sizeof m_source);
    m_source.manager.init_source = initSource;
    m_source.manager.fill_input_buffer = fillInputBuffer;
    m_source.manager.skip_input_data = skipInputData;
    m_source.manager.resync_to_restart = jpeg_resync_to_restart;
    m_source.manager.term_source = termSource;
    m_source.reader = this;
    m_info.src = &m_source.manager;
    return true;
}

bool JPEGImageReader::advance() {
    for (;;) {
        switch (m_state) {
        case ReadingHeader:
            if (jpeg_read_header(&m_info, TRUE) == JPEG_SUSPENDED)
                return true;
            if (!readHeader()) {
                m_state = Error;
                return false;
            }
            m_state = StartingDecompression;
            if (m_sizeOnly) {
                // Hand back what libjpeg holds but has not read: the next pass feeds it again.
                ASSERT(m_source.manager.bytes_in_buffer <= m_bufferLength);
                m_bufferLength -= m_source.manager.bytes_in_buffer;
                m_source.manager.bytes_in_buffer = 0;
                return true;
            }
            break;
        case StartingDecompression:
            if (m_info.arith_code && !m_allDataReceived)
                return true;
            m_info.dct_method = JDCT_ISLOW;
            m_info.dither_mode = JDITHER_FS;
            m_info.do_fancy_upsampling = TRUE;
            m_info.two_pass_quantize = FALSE;
            m_info.do_block_smoothing = TRUE;
            if (!jpeg_start_decompress(&m_info))
                return true;
            m_state = m_info.buffered_image ? ProgressiveOutput : SequentialOutput;
            break;
        case SequentialOutput:
            if (!m_decoder->outputScanlines())
                return !m_decoder->failed();
            m_state = DecodingDone;
            break;
        case ProgressiveOutput:
            if (!outputProgressivePasses())
                return false;
            if (m_state == ProgressiveOutput)
                return true;
            break;
        case DecodingDone:
            // Its term_source marks frame 0 complete.
            if (!jpeg_finish_decompress(&m_info))
                return true;
            m_state = Finished;
            return true;
        case Finished:
        case Error:
            return true;
        }
    }
}

// Checks the header and sets the output; false when the image is refused.
bool JPEGImageReader::readHeader() {
    switch (m_info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_RGB:
    case JCS_YCbCr:
        break;
    default: // CMYK, YCCK and what libjpeg cannot name
        return false;
    }
    m_info.out_color_space = cFramePixelLayout;
    m_info.buffered_image = jpeg_has_multiple_scans(&m_info);
    jpeg_calc_output_dimensions(&m_info);
    // Rows are written into a frame of the image's size.
    if (m_info.output_width != m_info.image_width || m_info.output_height != m_info.image_height)
        return false;
    return m_decoder->setSize(m_info.image_width, m_info.image_height);
}

bool JPEGImageReader::outputProgressivePasses() {
    int status;
    do {
        status = jpeg_consume_input(&m_info);
        if (m_info.input_scan_number > cMaxScans)
            return false;
    } while (status != JPEG_SUSPENDED && status != JPEG_REACHED_EOI);

    for (;;) {
        if (!m_outputPassStarted) {
            int scan = m_info.input_scan_number;
            // The first pass shows the last scan that has fully arrived rather than one that is
            // still arriving, so that it covers the whole image.
            if (!m_info.output_scan_number && scan > 1 && status != JPEG_REACHED_EOI)
                --scan;
            if (!jpeg_start_output(&m_info, scan))
                return true;
            m_outputPassStarted = true;
        }
        if (!m_decoder->outputScanlines())
            return !m_decoder->failed();
        if (!jpeg_finish_output(&m_info))
            return true;
        m_outputPassStarted = false;
        if (jpeg_input_complete(&m_info) && m_info.input_scan_number == m_info.output_scan_number)
            break;
    }
    m_state = DecodingDone;
    return true;
}

template class SingleFrameImageDecoder<JPEGImageDecoder, JPEGImageReader>;

JPEGImageDecoder::JPEGImageDecoder() = default;

JPEGImageDecoder::~JPEGImageDecoder() = default;

void JPEGImageDecoder::setData(SharedBuffer* data, bool allDataReceived) {
    if (!m_failed)
        m_allDataReceived = allDataReceived;
    SingleFrameImageDecoder::setData(data, allDataReceived);
}

bool JPEGImageDecoder::decodePass(bool sizeOnly) {
    // A frame that could not be allocated fails the decoder too (outputScanlines sets the flag),
    // though the reader's pass itself went well.
    return m_reader->decode(dataBytes(), dataSize(), sizeOnly, m_allDataReceived);
}

bool JPEGImageDecoder::outputScanlines() {
    if (m_frameBufferCache.isEmpty() || !m_reader)
        return false;
    RGBA32Buffer& buffer = m_frameBufferCache[0];
    const int width = size().width();
    const int height = size().height();
    // Pixels are only allocated once rows arrive, so a size query costs no pixel memory.
    if (buffer.status() == RGBA32Buffer::FrameEmpty) {
        if (!buffer.setSize(width, height)) {
            setFailed();
            return false;
        }
        buffer.setStatus(RGBA32Buffer::FramePartial);
        buffer.setHasAlpha(false);
        buffer.setRect(IntRect(0, 0, width, height));
    }

    jpeg_decompress_struct* info = m_reader->info();
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(buffer.pixelAt(0, info->output_scanline));
        if (jpeg_read_scanlines(info, &row, 1) != 1)
            return false;
    }
    return true;
}

void JPEGImageDecoder::jpegComplete() {
    if (!m_frameBufferCache.isEmpty())
        m_frameBufferCache[0].setStatus(RGBA32Buffer::FrameComplete);
}

} // namespace Tessaron
