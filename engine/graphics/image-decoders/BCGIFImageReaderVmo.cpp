#include "graphics/image-decoders/GIFImageReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using Tessaron::GIFImageDecoder;
using Tessaron::RGBA32Buffer;

// Buffers whose size a file can choose come from malloc: running out fails the image (state
// OutOfMemory) instead of stopping the process.

GIFFrameReader::~GIFFrameReader() {
    std::free(rowBuffer);
    std::free(localColormap);
    std::free(prefix);
    std::free(lengths);
    std::free(suffix);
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
                   // A looping sub-block needs its id and 16-bit count.
                   : count >= 3 ? LoopingSubBlock
                                : SkipSubBlock;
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
        // The row buffer follows the widest frame so far.
        if (width > frame->rowBufferCapacity) {
            unsigned capacity = std::max(width, screenWidth);
            std::free(frame->rowBuffer);
            frame->rowBuffer = static_cast<unsigned char*>(std::malloc(capacity));
            frame->rowBufferCapacity = frame->rowBuffer ? capacity : 0;
            if (!frame->rowBuffer) {
                state = OutOfMemory;
                return Step::Continue;
            }
        }

        bool interlaced = flags & 0x40;
        frame->setFlag(GIFFrameReader::cInterlaced, interlaced);
        frame->pass = interlaced ? 1 : 0;
        // Only the first frame is shown coarse-to-fine while it arrives; later ones are
        // composed over a picture that is already there.
        frame->setFlag(GIFFrameReader::cProgressiveDisplay, !framesDecoded);
        frame->row = 0;
        frame->rowsRemaining = height;
        frame->rowEnd = frame->rowBuffer + width;
        frame->rowWrite = frame->rowBuffer;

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
        // The tables are made once and kept for every later frame.
        if (!frame->suffix)
            frame->suffix = static_cast<unsigned char*>(std::malloc(cLZWTableSize));
        if (!frame->stack)
            frame->stack = static_cast<unsigned char*>(std::malloc(cLZWTableSize));
        if (!frame->prefix)
            frame->prefix = static_cast<uint16_t*>(std::calloc(cLZWTableSize, sizeof(uint16_t)));
        if (!frame->lengths)
            frame->lengths = static_cast<uint16_t*>(std::calloc(cLZWTableSize, sizeof(uint16_t)));
        if (!frame->suffix || !frame->stack || !frame->prefix || !frame->lengths) {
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
        std::memset(frame->suffix, 0, cLZWTableSize);
        for (int i = 0; i < frame->clearCode; ++i) {
            frame->suffix[i] = static_cast<unsigned char>(i);
            frame->lengths[i] = 1;
        }
        frame->stackTop = frame->stack;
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

// Writes the string of code (with the first character after it when repeatsPrevious) to
// out[0, length) from its end, following the prefix chain. True, with firstCharacter set, when
// the chain is what a sound table gives: every code a string until the last, a single
// character. Otherwise the bytes written are scratch, to be written again the checked way.
static inline bool writeString(unsigned char* out, unsigned length, int code, bool repeatsPrevious,
                               int clearCode, const uint16_t* prefix, const unsigned char* suffix,
                               unsigned char& firstCharacter) {
    unsigned char* at = out + length;
    if (repeatsPrevious)
        *--at = firstCharacter;
    unsigned walk = static_cast<unsigned>(code);
    const unsigned clear = static_cast<unsigned>(clearCode);
    bool sound = true;
    while (at > out + 1) {
        sound &= walk >= clear;
        *--at = suffix[walk];
        walk = prefix[walk];
    }
    if (!sound || walk >= clear)
        return false;
    *out = suffix[walk];
    firstCharacter = suffix[walk];
    return true;
}

unsigned char* GIFImageReader::nextRow() {
    output_row();
    if (state == OutOfMemory || !--frameReader->rowsRemaining)
        return nullptr;
    return frameReader->rowBuffer;
}

unsigned char* GIFImageReader::drainStack(unsigned char* rowWrite, unsigned char* stackTop) {
    unsigned char* const stack = frameReader->stack;
    unsigned char* const rowEnd = frameReader->rowEnd;
    while (stackTop > stack) {
        size_t run =
            std::min(static_cast<size_t>(rowEnd - rowWrite), static_cast<size_t>(stackTop - stack));
        for (size_t i = 0; i < run; ++i)
            *rowWrite++ = *--stackTop;
        if (rowWrite == rowEnd && !(rowWrite = nextRow()))
            return nullptr;
    }
    return rowWrite;
}

// The LZW tables and the growing code width, as locals of the decoding loop: the tables'
// addresses sit in registers, which stores of bytes through them would otherwise force to be
// read again from the frame reader.
struct LZWTables {
    uint16_t* const prefix;
    unsigned char* const suffix;
    uint16_t* const lengths;
    int avail;
    int codeSize;
    int codeMask;

    // A new entry: the previous string and the first character of the current one. The codes
    // widen when the next code would not fit.
    void add(int previousCode, unsigned char firstCharacter) {
        if (avail >= (1 << cMaxLZWBits))
            return;
        prefix[avail] = static_cast<uint16_t>(previousCode);
        suffix[avail] = firstCharacter;
        lengths[avail] =
            static_cast<uint16_t>(std::min<unsigned>(lengths[previousCode] + 1u, cLZWTableSize));
        ++avail;
        if (!(avail & codeMask) && avail < (1 << cMaxLZWBits)) {
            ++codeSize;
            codeMask += avail;
        }
    }
};

int GIFImageReader::do_lzw(const unsigned char* bytes) {
    GIFFrameReader* frame = frameReader;
    // Nothing to decode into, or every row is there already: extra data is ignored.
    if (!frame || frame->rowWrite == frame->rowEnd || !frame->rowsRemaining)
        return 0;

    // The hot loop works on locals and stores them back at the end of the sub-block.
    const int dataSize = frame->dataSize;
    const int clearCode = frame->clearCode;
    LZWTables table{frame->prefix, frame->suffix,   frame->lengths,
                    frame->avail,  frame->codeSize, frame->codeMask};
    int previousCode = frame->previousCode;
    unsigned char firstCharacter = frame->firstCharacter;
    int bitCount = frame->bitCount;
    unsigned accumulator = frame->accumulator;
    uint16_t* const prefix = table.prefix;
    unsigned char* const suffix = table.suffix;
    uint16_t* const lengths = table.lengths;
    unsigned char* const stack = frame->stack;
    unsigned char* const stackEnd = stack + cLZWTableSize;
    unsigned char* rowWrite = frame->rowWrite;
    unsigned char* const rowEnd = frame->rowEnd;
    int result = 0;

    const unsigned char* const end = bytes + count;
    for (const unsigned char* ch = bytes; ch < end; ++ch) {
        accumulator += static_cast<unsigned>(*ch) << bitCount;
        bitCount += 8;
        while (bitCount >= table.codeSize) {
            int code = static_cast<int>(accumulator & static_cast<unsigned>(table.codeMask));
            accumulator >>= table.codeSize;
            bitCount -= table.codeSize;

            if (code == clearCode) {
                table.codeSize = dataSize + 1;
                table.codeMask = (1 << table.codeSize) - 1;
                table.avail = clearCode + 2;
                previousCode = -1;
                continue;
            }
            if (code == clearCode + 1) {
                // End of information: fine once every row is there, corrupt before.
                result = frame->rowsRemaining ? -1 : 0;
                goto done;
            }
            if (previousCode == -1) {
                *rowWrite++ = suffix[code];
                firstCharacter = static_cast<unsigned char>(code);
                previousCode = code;
                if (rowWrite == rowEnd && !(rowWrite = nextRow()))
                    goto done;
                continue;
            }

            const int incomingCode = code;
            // A code not in the table yet is the previous string and its first character.
            const bool repeatsPrevious = code >= table.avail;
            if (repeatsPrevious)
                code = previousCode;

            // Most codes of photographs are single characters or short strings.
            if (code < clearCode && !repeatsPrevious) {
                firstCharacter = suffix[code];
                *rowWrite++ = firstCharacter;
                table.add(previousCode, firstCharacter);
                previousCode = incomingCode;
                if (rowWrite == rowEnd && !(rowWrite = nextRow()))
                    goto done;
                continue;
            }

            // Fast path: the string's length is known, so it goes straight into the row from its
            // end, without the stack. A chain a sound table would not give goes the checked way
            // below, which also decides what is corrupt.
            const unsigned length = lengths[code] + repeatsPrevious;
            if (lengths[code] && length <= cLZWTableSize &&
                length <= static_cast<size_t>(rowEnd - rowWrite) &&
                writeString(rowWrite, length, code, repeatsPrevious, clearCode, prefix, suffix,
                            firstCharacter)) {
                rowWrite += length;
                table.add(previousCode, firstCharacter);
                previousCode = incomingCode;
                if (rowWrite == rowEnd && !(rowWrite = nextRow()))
                    goto done;
                continue;
            }

            unsigned char* stackTop = stack;
            if (repeatsPrevious)
                *stackTop++ = firstCharacter;
            while (code >= clearCode) {
                // A code that is its own prefix would loop for ever; it fills the stack.
                if (code == prefix[code] || stackTop == stackEnd)
                    return -1;
                *stackTop++ = suffix[code];
                code = prefix[code];
            }
            if (stackTop == stackEnd)
                return -1;
            firstCharacter = suffix[code];
            *stackTop++ = firstCharacter;
            table.add(previousCode, firstCharacter);
            previousCode = incomingCode;
            if (!(rowWrite = drainStack(rowWrite, stackTop)))
                goto done;
        }
    }

done:
    if (!rowWrite) {
        rowWrite = frame->rowBuffer;
        if (state == OutOfMemory)
            result = -2;
    }
    frame->codeSize = table.codeSize;
    frame->codeMask = table.codeMask;
    frame->avail = table.avail;
    frame->previousCode = previousCode;
    frame->firstCharacter = firstCharacter;
    frame->bitCount = bitCount;
    frame->accumulator = accumulator;
    frame->stackTop = stack;
    frame->rowWrite = rowWrite;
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
    frame->rowWrite = frame->rowBuffer;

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
