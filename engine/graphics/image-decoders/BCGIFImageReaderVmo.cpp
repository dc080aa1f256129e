#include "graphics/image-decoders/GIFImageReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using Tessaron::GIFImageDecoder;
using Tessaron::RGBA32Buffer;

// Buffers whose size a file can choose come from malloc: running out fails the image (state
// OutOfMemory) instead of stopping the process.

GIFFrameReader::~GIFFrameReader() {
    std::free(window);
    std::free(localColormap);
    std::free(tables);
    std::free(stack);
}

GIFImageReader::~GIFImageReader() {
    std::free(globalColormap);
    delete frameReader;
}

static unsigned littleEndian16(const unsigned char* bytes) {
    return bytes[0] | bytes[1] << 8;
}

unsigned char* GIFImageReader::collectTarget() {
    if (state == GlobalColormap)
        return globalColormap;
    if (state == LocalColormap)
        return frameReader ? frameReader->localColormap : nullptr;
    return hold;
}

size_t GIFImageReader::collect(Input& input) {
    size_t length = std::min<size_t>(need, input.left());
    ASSERT(held + length <= collectCapacity(state));
    // A colour map that is not kept (a frame count, or no frame reader) is only counted.
    unsigned char* target = collectTarget();
    if (target && length)
        std::memcpy(target + held, input.next, length);
    input.next += length;
    return length;
}

void GIFImageReader::halted(size_t bytesLeft) {
    if (client)
        client->decodingHalted(static_cast<unsigned>(bytesLeft));
}

bool GIFImageReader::read(const unsigned char* bytes, size_t length, GIFQuery query,
                          unsigned haltAtFrame) {
    if (state == Error || state == OutOfMemory)
        return false;
    ASSERT(state >= Signature && state <= CommentData && state != Unused);
    // Only a descriptor given back by a halt is held whole, waiting for no more bytes.
    ASSERT(need || (state == ImageDescriptor && held == 9));
    ASSERT(held + need <= collectCapacity(state));
    // A descriptor kept whole by a halt needs no new bytes to be read again.
    bool heldBlockComplete = held && !need;
    if (!length && !heldBlockComplete)
        return true;
    Input input{bytes, bytes + length};

    // First finish the block that an earlier call left incomplete.
    if (state == GlobalColormap || state == LocalColormap || held) {
        size_t taken = collect(input);
        if (taken < need) {
            held += static_cast<unsigned>(taken);
            need -= static_cast<unsigned>(taken);
            halted(0);
            return true;
        }
        // The state sees the whole block: what was held before plus what completed it.
        need += held;
        held = 0;
        Step step = dispatch(hold, true, input, query, haltAtFrame);
        if (step != Step::Continue)
            return step == Step::Halt;
    }

    for (;;) {
        // A corrupt stream fails at once rather than when more bytes arrive: a file cut
        // short right after the fault would otherwise wait for ever.
        if (state == Error || state == OutOfMemory)
            return false;
        if (input.left() < need) {
            size_t taken = collect(input);
            held = static_cast<unsigned>(taken);
            need -= held;
            halted(0);
            return true;
        }
        const unsigned char* block = input.next;
        input.next += need;
        Step step = dispatch(block, false, input, query, haltAtFrame);
        if (step != Step::Continue)
            return step == Step::Halt;
    }
}

GIFImageReader::Step GIFImageReader::dispatch(const unsigned char* block, bool blockWasHeld,
                                              Input& input, GIFQuery query, unsigned haltAtFrame) {
    switch (state) {
    case Signature:
        if (!std::memcmp(block, "GIF89a", 6))
            version = 89;
        else if (!std::memcmp(block, "GIF87a", 6))
            version = 87;
        else {
            state = Error;
            break;
        }
        go(7, LogicalScreen);
        break;

    case LogicalScreen:
        return logicalScreen(block, input, query);

    case GlobalColormap:
    case LocalColormap:
        // The map was filled in place while its bytes were collected.
        go(1, state == GlobalColormap ? BlockIntroducer : LZWMinimumCodeSize);
        break;

    case BlockIntroducer:
        switch (block[0]) {
        case ';':
            // A stream without frames: the screen is all the size there is.
            if (!settleScreen())
                return Step::Fail;
            state = Done;
            break;
        case '!':
            go(2, ExtensionLabel);
            break;
        case ',':
            go(9, ImageDescriptor);
            break;
        default:
            // Junk after a whole frame ends the stream; before one, the file is no GIF.
            state = framesDecoded ? Done : Error;
            endedAtUnknownBlock = framesDecoded > 0;
            break;
        }
        break;

    case ImageDescriptor:
        return imageDescriptor(block, blockWasHeld, input, query, haltAtFrame);

    case LZWMinimumCodeSize:
        return startLZW(block[0]);

    case DataSubBlock:
        switch (do_lzw(block)) {
        case -1:
            state = Error;
            break;
        case -2:
            state = OutOfMemory;
            break;
        default:
            go(1, SubBlockSize);
        }
        break;

    case SubBlockSize:
        count = block[0];
        if (count) {
            go(count, DataSubBlock);
            break;
        }
        // The frame's data has ended.
        if (client && frameReader) {
            int disposal = frameReader->disposalMethod;
            client->frameComplete(static_cast<unsigned>(framesDecoded),
                                  static_cast<unsigned>(frameReader->delay),
                                  static_cast<RGBA32Buffer::FrameDisposalMethod>(disposal));
        }
        ++framesDecoded;
        if (frameReader) {
            frameReader->setFlag(GIFFrameReader::cLocalColormap, false);
            frameReader->setFlag(GIFFrameReader::cTransparent, false);
        }
        go(1, BlockIntroducer);
        break;

    case ExtensionLabel: {
        count = block[1];
        int next;
        switch (block[0]) {
        case 0xFE:
            next = CommentData;
            break;
        case 0xFF:
            // Only an 11-byte block can hold an application identifier.
            next = count >= 11 ? ApplicationIdentifier : SkipSubBlock;
            break;
        case 0xF9:
            // A graphic control shorter than its 4 bytes is skipped rather than read past.
            next = count >= 4 ? GraphicControl : SkipSubBlock;
            break;
        default:
            next = SkipSubBlock;
            break;
        }
        if (count)
            go(count, next);
        else
            go(1, BlockIntroducer);
        break;
    }

    case GraphicControl:
        return graphicControl(block, query);

    case SkipSubBlockSize:
    case CommentSubBlockSize:
    case LoopingSubBlockSize: {
        count = block[0];
        if (!count) {
            go(1, BlockIntroducer);
            break;
        }
        int next = state == SkipSubBlockSize      ? SkipSubBlock
                   : state == CommentSubBlockSize ? CommentData
                                                  : LoopingSubBlock;
        go(count, next);
        break;
    }

    case SkipSubBlock:
        go(1, SkipSubBlockSize);
        break;

    case CommentData:
        go(1, CommentSubBlockSize);
        break;

    case ApplicationIdentifier:
        if (!std::memcmp(block, "NETSCAPE2.0", 11) || !std::memcmp(block, "ANIMEXTS1.0", 11))
            go(1, LoopingSubBlockSize);
        else
            go(1, SkipSubBlockSize);
        break;

    case LoopingSubBlock:
        switch (block[0] & 7) {
        case 1:
            // A block too short to hold the 16-bit count is passed over alone: the sub-blocks
            // after it are still looping sub-blocks.
            if (count >= 3)
                loopCount = static_cast<int>(littleEndian16(block + 1));
            go(1, LoopingSubBlockSize);
            break;
        case 2:
            // A buffering hint: nothing to do with it.
            go(1, LoopingSubBlockSize);
            break;
        default:
            state = Error;
            break;
        }
        break;

    case Done:
        if (client)
            client->gifComplete();
        return Step::Halt;

    case OutOfMemory:
    case Error:
    default:
        return Step::Fail;
    }
    return Step::Continue;
}

GIFImageReader::Step GIFImageReader::logicalScreen(const unsigned char* block, Input& input,
                                                   GIFQuery query) {
    screenWidth = littleEndian16(block);
    screenHeight = littleEndian16(block + 2);
    if (client && !client->screenSizeRead(screenWidth, screenHeight))
        return Step::Fail;
    backgroundIndex = block[5];
    globalColormapSize = 2 << (block[4] & 7);

    if (!(block[4] & 0x80)) {
        go(1, BlockIntroducer);
        return Step::Continue;
    }
    unsigned mapBytes = 3 * static_cast<unsigned>(globalColormapSize);
    if (query != GIFImageDecoder::GIFFrameCountQuery && !globalColormap) {
        globalColormap = static_cast<unsigned char*>(std::malloc(3 * cMaxColormapSize));
        if (!globalColormap) {
            state = OutOfMemory;
            return Step::Continue;
        }
    }
    if (input.left() >= mapBytes) {
        if (globalColormap)
            std::memcpy(globalColormap, input.next, mapBytes);
        input.next += mapBytes;
        go(1, BlockIntroducer);
    } else {
        go(mapBytes, GlobalColormap);
    }
    return Step::Continue;
}

GIFImageReader::Step GIFImageReader::imageDescriptor(const unsigned char* block, bool blockWasHeld,
                                                     Input& input, GIFQuery query,
                                                     unsigned haltAtFrame) {
    unsigned xOffset = littleEndian16(block);
    unsigned yOffset = littleEndian16(block + 2);
    unsigned width = littleEndian16(block + 4);
    unsigned height = littleEndian16(block + 6);
    unsigned char flags = block[8];

    // A first frame larger than the screen, or any first frame of an 87a file, sets the
    // screen: old encoders wrote screens that did not fit their image.
    if (!framesDecoded &&
        (screenFromFirstFrame || height > screenHeight || width > screenWidth || version == 87)) {
        screenFromFirstFrame = true;
        screenWidth = width;
        screenHeight = height;
        xOffset = 0;
        yOffset = 0;
    }
    // Only now is the size known: reported from the screen alone, it would depend on whether
    // this descriptor came with the same bytes.
    if (!framesDecoded && !settleScreen())
        return Step::Fail;
    if (!width || !height) {
        width = screenWidth;
        height = screenHeight;
        if (!width || !height) {
            state = Error;
            return Step::Continue;
        }
    }

    if (query == GIFImageDecoder::GIFSizeQuery ||
        static_cast<unsigned>(framesDecoded) == haltAtFrame) {
        // Stop before this frame so that the next call reads the descriptor again. One the
        // earlier calls collected stays held, as the caller no longer has all of its bytes.
        if (blockWasHeld) {
            held = 9;
            need = 0;
            halted(input.left());
        } else {
            need = 9;
            halted(input.left() + 9);
        }
        state = ImageDescriptor;
        return Step::Halt;
    }

    framesStarted = framesDecoded + 1;
    if (query == GIFImageDecoder::GIFFullQuery && !frameReader)
        frameReader = new GIFFrameReader;
    GIFFrameReader* frame = frameReader;

    bool hasLocalMap = flags & 0x80;
    int localMapSize = 2 << (flags & 7);
    if (frame) {
        frame->xOffset = xOffset;
        frame->yOffset = yOffset;
        frame->height = height;
        frame->width = width;
        if (width > screenWidth)
            screenWidth = width;
        if (height > screenHeight)
            screenHeight = height;
        // Positions count from the frame's first index; the window stays for later frames.
        // (The largest frame still ends below cNoPosition.)
        frame->written = frame->rowStart = frame->epochStart = GIFFrameReader::cWindowStart;
        frame->frameEnd = static_cast<uint32_t>(GIFFrameReader::cWindowStart +
                                                static_cast<uint64_t>(width) * height);
        frame->previousPosition = GIFFrameReader::cNoPosition;
        frame->previousLength = 0;
        frame->rowBuffer = frame->rowEnd = nullptr;

        bool interlaced = flags & 0x40;
        frame->setFlag(GIFFrameReader::cInterlaced, interlaced);
        frame->pass = interlaced ? 1 : 0;
        // Only the first frame is shown coarse-to-fine while it arrives; later ones are
        // composed over a picture that is already there.
        frame->setFlag(GIFFrameReader::cProgressiveDisplay, !framesDecoded);
        frame->row = 0;
        frame->rowsRemaining = height;

        frame->setFlag(GIFFrameReader::cLocalColormap, hasLocalMap);
        if (hasLocalMap) {
            if (!frame->localColormap) {
                frame->localColormap =
                    static_cast<unsigned char*>(std::malloc(3 * cMaxColormapSize));
                if (!frame->localColormap) {
                    state = OutOfMemory;
                    return Step::Continue;
                }
            }
            frame->localColormapSize = localMapSize;
        }
    }

    if (!hasLocalMap) {
        go(1, LZWMinimumCodeSize);
        return Step::Continue;
    }
    unsigned mapBytes = 3 * static_cast<unsigned>(localMapSize);
    if (input.left() >= mapBytes) {
        if (frame)
            std::memcpy(frame->localColormap, input.next, mapBytes);
        input.next += mapBytes;
        go(1, LZWMinimumCodeSize);
    } else {
        go(mapBytes, LocalColormap);
    }
    return Step::Continue;
}

bool GIFImageReader::settleScreen() {
    if (screenSettled)
        return true;
    screenSettled = true;
    return !client || client->sizeNowAvailable(screenWidth, screenHeight);
}

GIFImageReader::Step GIFImageReader::startLZW(int minimumCodeSize) {
    if (minimumCodeSize > cMaxLZWMinimumCodeSize) {
        state = Error;
        return Step::Continue;
    }
    if (GIFFrameReader* frame = frameReader) {
        // The tables are made once and kept for every later frame. Only the prefixes need
        // zeroing here: the suffixes are zeroed below and the places written before read.
        if (!frame->tables) {
            frame->tables = static_cast<unsigned char*>(std::malloc(GIFFrameReader::cTablesSize));
            if (frame->tables)
                std::memset(frame->tables + GIFFrameReader::cPrefixOffset, 0,
                            GIFFrameReader::cSuffixOffset - GIFFrameReader::cPrefixOffset);
        }
        if (!frame->stack)
            frame->stack = static_cast<unsigned char*>(std::malloc(cLZWTableSize));
        if (!frame->tables || !frame->stack) {
            state = OutOfMemory;
            return Step::Continue;
        }
        frame->dataSize = minimumCodeSize;
        frame->clearCode = 1 << minimumCodeSize;
        frame->avail = frame->clearCode + 2;
        frame->previousCode = -1;
        frame->codeSize = minimumCodeSize + 1;
        frame->codeMask = (1 << frame->codeSize) - 1;
        frame->bitCount = 0;
        frame->accumulator = 0;
        unsigned char* suffix = frame->tables + GIFFrameReader::cSuffixOffset;
        std::memset(suffix, 0, cLZWTableSize);
        auto* places = reinterpret_cast<GIFFrameReader::StringPlace*>(
            frame->tables + GIFFrameReader::cPlacesOffset);
        for (int i = 0; i < frame->clearCode; ++i) {
            suffix[i] = static_cast<unsigned char>(i);
            // A root's string is its byte at the start of the window. Roots past 255 (minimum
            // code sizes past 8) stand for their low byte, as their suffix does: their own
            // position would lie among the frame's indices.
            places[i] = {static_cast<uint32_t>(i & 0xFF), 1};
        }
        // The clear and end codes have no string: the decoding loop's common path, which
        // copies a string from its position, passes them on to the rare one.
        places[frame->clearCode] = places[frame->clearCode + 1] = {GIFFrameReader::cNoPosition, 0};
        frame->stackTop = frame->stack;
        frame->epochStart = frame->written;
        frame->previousPosition = GIFFrameReader::cNoPosition;
    }
    go(1, SubBlockSize);
    return Step::Continue;
}

GIFImageReader::Step GIFImageReader::graphicControl(const unsigned char* block, GIFQuery query) {
    if (!frameReader && query != GIFImageDecoder::GIFFrameCountQuery)
        frameReader = new GIFFrameReader;
    if (GIFFrameReader* frame = frameReader) {
        bool transparent = block[0] & 1;
        frame->setFlag(GIFFrameReader::cTransparent, transparent);
        if (transparent)
            frame->transparentIndex = block[3];
        frame->disposalMethod = (block[0] >> 2) & 7;
        // 4 is an early spelling of "restore to previous".
        if (frame->disposalMethod == 4)
            frame->disposalMethod = 3;
        frame->delay = static_cast<int>(littleEndian16(block + 1)) * 10;
    }
    go(1, SkipSubBlockSize);
    return Step::Continue;
}

namespace {

// Past this many indices kept, a stream that never clears its table gives up the positions of
// its entries (their strings then come from the prefix chains) rather than keep a whole frame,
// which a frame reaching far past the screen could make large.
constexpr size_t cMaxWindow = size_t(1) << 24;
// Room kept past the longest string: copies move sixteen bytes at a time, and a string may be
// followed by its repeated first character.
constexpr uint32_t cCopySlack = 16;
constexpr uint32_t cStringRoom = cLZWTableSize + cCopySlack;

using StringPlace = GIFFrameReader::StringPlace;

// The tables lie in one block at fixed offsets, so that one register reaches all three.
inline StringPlace& place(unsigned char* tables, int code) {
    return reinterpret_cast<StringPlace*>(tables + GIFFrameReader::cPlacesOffset)[code];
}
inline uint16_t& prefix(unsigned char* tables, int code) {
    return reinterpret_cast<uint16_t*>(tables + GIFFrameReader::cPrefixOffset)[code];
}
inline unsigned char& suffix(unsigned char* tables, int code) {
    return tables[GIFFrameReader::cSuffixOffset + code];
}

// Where the decoding loop stands in the window; positions are indices into it.
struct LZWPositions {
    uint32_t written;
    uint32_t rowStart;
    uint32_t frameEnd;
    uint32_t epochStart;
    uint32_t previousPosition;
};

// The frame reader's LZW state, held by the decoding loop as a local for one sub-block and
// stored back after it. Calls out of line are given copies of it, never its address, so that
// it stays in registers.
struct LZWState {
    int codeSize;
    int codeMask;
    int previousCode;
    // The next entry; -1 right after a clear code, so that the first code then takes the rare
    // path, which sets it again.
    int avail;
    // Kept up to date only while the previous code's string has no position; otherwise it is
    // the byte there.
    unsigned char firstCharacter;
    LZWPositions at;
    uint32_t previousLength;
};

LZWState loadState(const GIFFrameReader& frame) {
    return {
        frame.codeSize,
        frame.codeMask,
        frame.previousCode,
        frame.previousCode == -1 ? -1 : frame.avail,
        frame.firstCharacter,
        {frame.written, frame.rowStart, frame.frameEnd, frame.epochStart, frame.previousPosition},
        frame.previousLength};
}

// Back into the frame reader, the first character read from where it lies when it has a place.
void storeState(GIFFrameReader& frame, const LZWState& lzw) {
    frame.codeSize = lzw.codeSize;
    frame.codeMask = lzw.codeMask;
    frame.avail = lzw.avail == -1 ? frame.clearCode + 2 : lzw.avail;
    frame.previousCode = lzw.previousCode;
    frame.firstCharacter = lzw.at.previousPosition != GIFFrameReader::cNoPosition
                               ? frame.window[lzw.at.previousPosition]
                               : lzw.firstCharacter;
    frame.stackTop = frame.stack;
    frame.written = lzw.at.written;
    frame.rowStart = lzw.at.rowStart;
    frame.frameEnd = lzw.at.frameEnd;
    frame.epochStart = lzw.at.epochStart;
    frame.previousPosition = lzw.at.previousPosition;
    frame.previousLength = lzw.previousLength;
}

// Copies a string of earlier output. The source ends at or before the destination; sixteen
// bytes move at a time, each block read whole before it is written, so up to fifteen more are
// read after the source and written after the destination, inside the window. (Where source
// and destination lie closer than a block, what is read past the source's end is not part of
// the string.)
inline void copyBlock(unsigned char* to, const unsigned char* from) {
    unsigned char block[16];
    std::memcpy(block, from, sizeof block);
    std::memcpy(to, block, sizeof block);
}

inline void copyString(unsigned char* to, const unsigned char* from, uint32_t length) {
    copyBlock(to, from);
    if (length > 16) [[unlikely]] {
        for (uint32_t i = 16; i < length; i += 16)
            copyBlock(to + i, from + i);
    }
}

inline uint64_t littleEndian64(const unsigned char* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

// The bits of one sub-block, at bit positions from 0: the bits the last sub-block left at the
// top of two bytes, then the sub-block, then zeros enough to read eight bytes anywhere before
// its end. A code is read at any position with one load.
constexpr size_t cCodeBitsSize = 2 + 255 + 8;

// Lays the bits out; the position of the first one to read.
unsigned layOutCodeBits(unsigned char (&bits)[cCodeBitsSize], const GIFFrameReader& frame,
                        const unsigned char* bytes, int count) {
    const int bitsLeft = frame.bitCount;
    const unsigned lead = frame.accumulator << (16 - bitsLeft);
    bits[0] = static_cast<unsigned char>(lead);
    bits[1] = static_cast<unsigned char>(lead >> 8);
    ASSERT(count >= 0 && count <= 255);
    std::memcpy(bits + 2, bytes, static_cast<size_t>(count));
    std::memset(bits + 2 + count, 0, 8);
    return static_cast<unsigned>(16 - bitsLeft);
}

inline unsigned bitsFrom(const unsigned char* bits, unsigned position) {
    return static_cast<unsigned>(littleEndian64(bits + (position >> 3)) >> (position & 7));
}

// The code between two bit positions.
inline int readCode(const unsigned char* bits, unsigned position, unsigned nextPosition,
                    int dataSize, int codeMask) {
    unsigned bitsAt = bitsFrom(bits, position);
    // Codes of 1- and 2-bit roots (minimum code sizes 0 and 1) widen late, when the mask has
    // taken up a gap, so that a code reaches into the bits after it: those that a byte at a
    // time brings in, and 0 past the bytes the code needs.
    if (dataSize < 2) [[unlikely]]
        bitsAt &= (1u << (((nextPosition + 7) & ~7u) - position)) - 1;
    return static_cast<int>(bitsAt & static_cast<unsigned>(codeMask));
}

// Keeps the bits after the last code read for the next sub-block. Once every code of the
// sub-block is read, they are fewer than a code's; a stop before then ends the frame's data,
// and nothing more is read.
void keepLeftoverBits(GIFFrameReader& frame, const unsigned char* bits, unsigned position,
                      unsigned end) {
    const unsigned bitsAfter = end - position;
    if (bitsAfter < 16) {
        frame.bitCount = static_cast<int>(bitsAfter);
        frame.accumulator = bitsFrom(bits, position) & ((1u << bitsAfter) - 1);
    } else {
        frame.bitCount = 0;
        frame.accumulator = 0;
    }
}

// A new entry: the previous string and the first character of the current one, which was
// output right after it. The codes widen when the next code would not fit.
inline void addEntry(unsigned char* tables, LZWState& lzw) {
    if (lzw.avail >= (1 << cMaxLZWBits))
        return;
    prefix(tables, lzw.avail) = static_cast<uint16_t>(lzw.previousCode);
    suffix(tables, lzw.avail) = lzw.firstCharacter;
    place(tables, lzw.avail) = {lzw.at.previousPosition, lzw.previousLength + 1};
    ++lzw.avail;
    if (!(lzw.avail & lzw.codeMask) && lzw.avail < (1 << cMaxLZWBits)) {
        ++lzw.codeSize;
        lzw.codeMask += lzw.avail;
    }
}

// The common path: a code whose string was output before, or is a root's byte at the window's
// start, is copied from there, with its first character after it, which stays only after a
// code not in the table yet (the next string covers it otherwise). The output is the code's
// string for good, which the next entry extends. When the tables are full the entry goes to the
// spare slot past them, which no code names. The length written.
inline uint32_t outputPlacedString(unsigned char* tables, unsigned char* window, StringPlace string,
                                   bool pastTable, uint32_t start, LZWState& lzw) {
    const unsigned char* from = window + string.position;
    const unsigned char first = *from;
    unsigned char* const out = window + start;
    copyString(out, from, string.length);
    out[string.length] = first;
    prefix(tables, lzw.avail) = static_cast<uint16_t>(lzw.previousCode);
    suffix(tables, lzw.avail) = first;
    place(tables, lzw.avail) = {lzw.at.previousPosition, lzw.previousLength + 1};
    if (lzw.avail < (1 << cMaxLZWBits)) {
        ++lzw.avail;
        if (!(lzw.avail & lzw.codeMask) && lzw.avail < (1 << cMaxLZWBits)) [[unlikely]] {
            ++lzw.codeSize;
            lzw.codeMask += lzw.avail;
        }
    }
    lzw.at.previousPosition = start;
    return string.length + pastTable;
}

// A clear code: the codes narrow again, and the entries to come start here; what came before
// is needed no more.
inline void clearTable(LZWState& lzw, int dataSize) {
    lzw.codeSize = dataSize + 1;
    lzw.codeMask = (1 << lzw.codeSize) - 1;
    lzw.avail = -1;
    lzw.previousCode = -1;
    lzw.at.epochStart = lzw.at.written;
    lzw.at.previousPosition = GIFFrameReader::cNoPosition;
}

// The first code after a clear code: its suffix, one byte. The length written.
inline uint32_t outputFirstCode(unsigned char* tables, unsigned char* window, int code,
                                int clearCode, uint32_t start, LZWState& lzw) {
    lzw.avail = clearCode + 2;
    window[start] = suffix(tables, code);
    lzw.firstCharacter = static_cast<unsigned char>(code);
    // Past the roots the tables hold no string this byte is.
    lzw.at.previousPosition = code < clearCode ? start : GIFFrameReader::cNoPosition;
    return 1;
}

// Writes the string the tables give a code (after a code past the table: the previous code's
// with the first character repeated) by following its prefix chain, which also decides what is
// corrupt. The length written, or 0 for a chain that loops or overflows the stack. settled
// tells whether the chain stays as it is: one through a code past the table changes when that
// entry is made.
[[gnu::noinline]] uint32_t followChain(unsigned char* tables, int avail, int code, int clearCode,
                                       bool repeatsPrevious, unsigned char& firstCharacter,
                                       unsigned char* stack, unsigned char* out, bool& settled) {
    unsigned char* const stackEnd = stack + cLZWTableSize;
    unsigned char* stackTop = stack;
    if (repeatsPrevious)
        *stackTop++ = firstCharacter;
    settled = true;
    while (code >= clearCode) {
        // A code that is its own prefix would loop for ever; it fills the stack.
        if (code == prefix(tables, code) || stackTop == stackEnd)
            return 0;
        settled &= code < avail;
        *stackTop++ = suffix(tables, code);
        code = prefix(tables, code);
    }
    if (stackTop == stackEnd)
        return 0;
    firstCharacter = suffix(tables, code);
    *stackTop++ = firstCharacter;
    const auto length = static_cast<uint32_t>(stackTop - stack);
    while (stackTop > stack)
        *out++ = *--stackTop;
    return length;
}

// The rare path: a code past the next entry, whose string is the previous one's with its first
// character repeated, or a code whose string only the tables know (codes after a code past the
// table, or entries given up). The length written, or 0 for a corrupt code.
inline uint32_t outputUnplacedString(unsigned char* tables, unsigned char* window,
                                     unsigned char* stack, int code, int clearCode,
                                     StringPlace string, uint32_t start, LZWState& lzw) {
    if (lzw.at.previousPosition != GIFFrameReader::cNoPosition)
        lzw.firstCharacter = window[lzw.at.previousPosition];
    const int nextEntry = lzw.avail;
    const bool repeatsPrevious = code >= nextEntry;
    unsigned char* const out = window + start;
    uint32_t length;
    bool settled = true;
    if (string.position != GIFFrameReader::cNoPosition) {
        // Past the next entry: the previous string and its first character.
        length = string.length;
        const unsigned char* from = window + string.position;
        lzw.firstCharacter = *from;
        copyString(out, from, length);
        out[length++] = lzw.firstCharacter;
    } else {
        // The call is given a copy: the state's address must not leave the loop.
        unsigned char firstCharacter = lzw.firstCharacter;
        length = followChain(tables, nextEntry, repeatsPrevious ? lzw.previousCode : code,
                             clearCode, repeatsPrevious, firstCharacter, stack, out, settled);
        if (!length)
            return 0;
        lzw.firstCharacter = firstCharacter;
    }
    // This output is the string the tables give the code for good, which the next entry
    // extends, unless its chain is not settled, the code lay past the entry made now (the
    // tables hold something else for it) or the previous output was not its code's string (its
    // first character, repeated here, then differs from the chain's).
    const bool outputIsCodeString =
        settled && (!repeatsPrevious ||
                    (code == nextEntry && lzw.at.previousPosition != GIFFrameReader::cNoPosition));
    addEntry(tables, lzw);
    lzw.at.previousPosition = outputIsCodeString ? start : GIFFrameReader::cNoPosition;
    return length;
}

// Makes room for the longest string at the write position: drops what no entry and no row
// needs any more (positions move down with it), and grows the window when that leaves it more
// than half full. False when memory ran out.
[[gnu::noinline]] bool makeRoom(GIFFrameReader& frame, unsigned char* tables, int clearCode,
                                int avail, LZWPositions& at) {
    // The roots' bytes at the start stay where they are.
    auto dropBefore = [&](uint32_t keep) {
        if (keep <= GIFFrameReader::cWindowStart)
            return;
        const uint32_t dropped = keep - GIFFrameReader::cWindowStart;
        std::memmove(frame.window + GIFFrameReader::cWindowStart, frame.window + keep,
                     at.written - keep);
        at.written -= dropped;
        at.rowStart -= dropped;
        at.frameEnd -= dropped;
        at.epochStart -= dropped;
        if (at.previousPosition != GIFFrameReader::cNoPosition)
            at.previousPosition -= dropped;
        for (int code = clearCode + 2; code < avail; ++code) {
            if (place(tables, code).position != GIFFrameReader::cNoPosition)
                place(tables, code).position -= dropped;
        }
    };
    dropBefore(std::min(at.epochStart, at.rowStart));
    size_t used = at.written;
    if (used + cStringRoom <= frame.windowCapacity && used <= frame.windowCapacity / 2)
        return true;
    // The first window holds a whole frame of up to a megabyte, so that small images are
    // decoded without moving or growing it.
    size_t frameRoom = std::min<size_t>(at.frameEnd, size_t(1) << 20) + cStringRoom;
    size_t capacity = std::max({2 * frame.windowCapacity, used + cStringRoom,
                                frame.windowCapacity ? size_t(0) : frameRoom});
    if (capacity > cMaxWindow && at.epochStart < at.rowStart) {
        // The entries give up their positions; only the rows not handed out stay. They always
        // fit: the window holds more than 8 MB here (only doubling it passes 16 MB: it is
        // never more than full, and a first one holds at most 1 MB), and they are under 1 MB:
        // less than a row of 64 K indices from earlier sub-blocks, and the strings of this
        // one's codes, at most 373 bytes a bit (4,097 for an 11-bit code; a narrower code
        // names a shorter string, as the table then holds fewer entries).
        for (int code = clearCode + 2; code < avail; ++code)
            place(tables, code).position = GIFFrameReader::cNoPosition;
        if (at.previousPosition < at.rowStart)
            at.previousPosition = GIFFrameReader::cNoPosition;
        at.epochStart = at.rowStart;
        dropBefore(at.rowStart);
        ASSERT(at.written + cStringRoom <= frame.windowCapacity);
        return true;
    }
    auto* bytes = static_cast<unsigned char*>(std::realloc(frame.window, capacity));
    if (!bytes)
        return false;
    // Copies read a few bytes past what was written: let those be defined.
    std::memset(bytes + frame.windowCapacity, 0, capacity - frame.windowCapacity);
    if (!frame.windowCapacity) {
        for (uint32_t i = 0; i < GIFFrameReader::cWindowStart; ++i)
            bytes[i] = static_cast<unsigned char>(i);
    }
    frame.window = bytes;
    frame.windowCapacity = capacity;
    return true;
}

inline bool hasRoomForString(const GIFFrameReader& frame, uint32_t written) {
    return frame.windowCapacity >= cStringRoom && written <= frame.windowCapacity - cStringRoom;
}

// Room for the longest string at the write position, the positions moved as makeRoom moves
// them. False when memory ran out.
inline bool roomForString(GIFFrameReader& frame, LZWState& lzw) {
    // The first character is about to lose the position it is read from.
    if (lzw.at.previousPosition != GIFFrameReader::cNoPosition)
        lzw.firstCharacter = frame.window[lzw.at.previousPosition];
    LZWPositions at = lzw.at;
    if (!makeRoom(frame, frame.tables, frame.clearCode, lzw.avail, at))
        return false;
    lzw.at = at;
    return true;
}

// Past this write position the loop stops to make room or to end the frame; the window has
// room for the longest string.
inline uint32_t writeLimit(const GIFFrameReader& frame, uint32_t frameEnd) {
    return static_cast<uint32_t>(
        std::min<uint64_t>(frameEnd, frame.windowCapacity - cStringRoom + 1));
}

// Hands the client the rows the sub-block completed, all together, so that the decoding loop
// calls nothing it need keep its registers for. False when the client could not take a row.
bool handOutRows(GIFImageReader& reader, GIFFrameReader& frame, LZWPositions& at) {
    while (at.written - at.rowStart >= frame.width) {
        frame.rowBuffer = frame.window + at.rowStart;
        frame.rowEnd = frame.rowBuffer + frame.width;
        reader.output_row();
        at.rowStart += frame.width;
        if (reader.state == GIFImageReader::OutOfMemory)
            return false;
        if (!--frame.rowsRemaining)
            break;
    }
    return true;
}

} // namespace

int GIFImageReader::do_lzw(const unsigned char* bytes) {
    GIFFrameReader* frame = frameReader;
    // Nothing to decode into, or every row is there already: extra data is ignored.
    if (!frame || !frame->rowsRemaining)
        return 0;

    const int dataSize = frame->dataSize;
    const int clearCode = frame->clearCode;
    unsigned char* const tables = frame->tables;
    LZWState lzw = loadState(*frame);
    if (!hasRoomForString(*frame, lzw.at.written) && !roomForString(*frame, lzw)) {
        state = OutOfMemory;
        return -2;
    }
    unsigned char* window = frame->window;
    uint32_t limit = writeLimit(*frame, lzw.at.frameEnd);

    unsigned char bits[cCodeBitsSize];
    unsigned bitPosition = layOutCodeBits(bits, *frame, bytes, count);
    const unsigned bitsEnd = 16 + 8 * static_cast<unsigned>(count);
    int result = 0;

    for (;;) {
        const unsigned nextPosition = bitPosition + static_cast<unsigned>(lzw.codeSize);
        if (nextPosition > bitsEnd)
            break;
        const int code = readCode(bits, bitPosition, nextPosition, dataSize, lzw.codeMask);
        bitPosition = nextPosition;

        const uint32_t start = lzw.at.written;
        // A code not in the table yet is the previous string and its first character.
        const StringPlace string = code < lzw.avail
                                       ? place(tables, code)
                                       : StringPlace{lzw.at.previousPosition, lzw.previousLength};
        uint32_t length;
        if (code <= lzw.avail && string.position != GIFFrameReader::cNoPosition) [[likely]] {
            length = outputPlacedString(tables, window, string, code == lzw.avail, start, lzw);
        } else if (static_cast<unsigned>(code - clearCode) <= 1) {
            if (code == clearCode) {
                clearTable(lzw, dataSize);
                continue;
            }
            // End of information: corrupt while rows remain, as they do here (decoding stops
            // once every row is there).
            result = -1;
            break;
        } else if (lzw.avail == -1) {
            length = outputFirstCode(tables, window, code, clearCode, start, lzw);
        } else {
            length = outputUnplacedString(tables, window, frame->stack, code, clearCode, string,
                                          start, lzw);
            if (!length) {
                result = -1;
                break;
            }
        }
        lzw.previousLength = length;
        lzw.previousCode = code;

        lzw.at.written = start + length;
        if (lzw.at.written >= limit) [[unlikely]] {
            if (lzw.at.written >= lzw.at.frameEnd) {
                // Every row is there: what lies past the last one, and the rest of the
                // sub-block, is ignored.
                lzw.at.written = lzw.at.frameEnd;
                break;
            }
            if (!roomForString(*frame, lzw)) {
                state = OutOfMemory;
                result = -2;
                break;
            }
            window = frame->window;
            limit = writeLimit(*frame, lzw.at.frameEnd);
        }
    }

    if (!handOutRows(*this, *frame, lzw.at))
        result = -2;
    storeState(*frame, lzw);
    keepLeftoverBits(*frame, bits, bitPosition, bitsEnd);
    return result;
}

void GIFImageReader::output_row() {
    GIFFrameReader* frame = frameReader;
    int height = static_cast<int>(frame->height);
    int firstRow = static_cast<int>(frame->row);
    int lastRow = firstRow;

    // While the first frame arrives interlaced, rows of the early passes also fill the rows
    // that later passes will bring, so the whole picture shows coarse at first.
    if (frame->hasFlag(GIFFrameReader::cProgressiveDisplay) &&
        frame->hasFlag(GIFFrameReader::cInterlaced) && frame->pass >= 1 && frame->pass <= 3) {
        static constexpr int duplicate[] = {7, 3, 1};
        static constexpr int shift[] = {3, 1, 0};
        int passDuplicate = duplicate[frame->pass - 1];
        int passShift = shift[frame->pass - 1];
        firstRow -= passShift;
        lastRow = firstRow + passDuplicate;
        int below = (height - 1) - lastRow;
        if (below >= 0 && below <= passShift)
            lastRow = height - 1;
        firstRow = std::max(firstRow, 0);
        lastRow = std::min(lastRow, height - 1);
    }

    if (firstRow >= height)
        return;

    if (client) {
        bool writeTransparentPixels = frame->hasFlag(GIFFrameReader::cProgressiveDisplay) &&
                                      frame->hasFlag(GIFFrameReader::cInterlaced) &&
                                      frame->pass > 1;
        if (!client->haveDecodedRow(static_cast<unsigned>(framesStarted - 1), frame->rowBuffer,
                                    frame->rowEnd, static_cast<unsigned>(firstRow),
                                    static_cast<unsigned>(lastRow - firstRow + 1),
                                    writeTransparentPixels))
            state = OutOfMemory;
    }

    if (!frame->pass) {
        ++frame->row;
        return;
    }
    static constexpr unsigned step[] = {0, 8, 8, 4, 2};
    static constexpr unsigned start[] = {0, 0, 4, 2, 1, 0};
    frame->row += step[frame->pass];
    while (frame->row >= frame->height && frame->pass < 5) {
        ++frame->pass;
        frame->row = start[frame->pass];
    }
}
