// Feeds the input to an ImageSource the way a loading image does: the bytes arrive in chunks
// (the first two input bytes pick the chunk size), and after each arrival the size, the frame
// count and the frames are asked for, and each frame is read through its SDL surface. Halfway the
// decoded data may be dropped and the decoder made again over the same bytes.
//
// Then a second source gets all the bytes at once, and the two must agree: whether the size is
// known, the size, the frame count, and the pixels of every frame that both call complete. A
// decoder that reads chunks differently from a whole file shows here.
#include "FuzzBytes.h"

#include "graphics/image/ImageSource.h"
#include "platform/SharedBuffer.h"
#include "zarn/Vector.h"

#include <SDL_video.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

namespace {

using namespace Tessaron;

// Frames beyond this many pixels are only sized, not decoded, to stay within the fuzzer's
// memory limit (a few bytes of header can declare gigabytes).
constexpr int64_t maxDecodedPixels = 1 << 22;

// What a source shows once all bytes are in: pixels of complete frames as a hash of each.
struct Summary {
    bool sizeAvailable = false;
    IntSize size;
    size_t frameCount = 0;
    Zarn::Vector<uint64_t> framePixels; // 0 for a frame that is not complete or not decoded
};

uint64_t hashPixels(const SDL_Surface& surface) {
    uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface.pixels) + size_t(y) * surface.pitch;
        for (size_t i = 0; i < size_t(surface.w) * 4; ++i)
            hash = (hash ^ row[i]) * 1099511628211ull;
    }
    return hash | 1;
}

// Reads one frame the way a blit would; with a summary, keeps the hash of a complete frame.
void readFrameAt(ImageSource& source, size_t index, Summary* summary) {
    bool complete = source.frameIsCompleteAtIndex(index);
    source.frameHasAlphaAtIndex(index);
    source.frameDurationAtIndex(index);
    SDL_Surface* surface = source.createFrameAtIndex(index);
    // A frame past the budget (the screen grew while it was decoded) is not compared: not hashed.
    bool inBudget = surface && int64_t(surface->w) * surface->h <= maxDecodedPixels;
    if (summary)
        summary->framePixels.append(inBudget && complete ? hashPixels(*surface) : 0);
    if (surface)
        SDL_FreeSurface(surface);
}

void readFrames(ImageSource& source, Summary* summary = nullptr) {
    if (!source.isSizeAvailable())
        return;
    auto pixels = [&source] {
        IntSize size = source.size();
        return std::max<int64_t>(1, int64_t(size.width()) * size.height());
    };
    // Each frame of an animation is a whole picture: as many as the same budget allows, each
    // charged at the size the source has once it is read (a GIF's screen grows to its first
    // frame only as that frame is decoded, so a small header can hide a huge picture).
    size_t frames = std::max<size_t>(source.frameCount(), 1);
    int64_t spent = 0;
    for (size_t index = 0; index < frames && spent + pixels() <= maxDecodedPixels; ++index) {
        readFrameAt(source, index, summary);
        spent += pixels();
    }
}

// Reads the frames, then what is known once they are read (a fault found while decoding them
// can take the size back).
void summarize(ImageSource& source, Summary& summary) {
    readFrames(source, &summary);
    summary.sizeAvailable = source.isSizeAvailable();
    if (summary.sizeAvailable) {
        summary.size = source.size();
        summary.frameCount = source.frameCount();
    }
}

// Whether a PNG's compressed data is corrupt (a bad code; the decoder does not check the zlib
// checksum, so neither does this). libpng meets such a fault at a point that depends on how much
// input the inflater had at once: given whole, the row finished in the call that meets the fault
// is dropped with it; given a few bytes at a time it may come out first. The two sources cannot
// agree then, so such files are only decoded, not compared.
bool isPNGWithCorruptCompressedData(const uint8_t* data, size_t size) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || memcmp(data, signature, 8))
        return false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    inflateValidate(&stream, 0);
    uint8_t sink[4096];
    int status = Z_OK;
    for (size_t at = 8; at + 8 <= size && status == Z_OK;) {
        uint32_t length =
            uint32_t(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
        size_t available = std::min<size_t>(length, size - at - 8);
        if (!memcmp(data + at + 4, "IDAT", 4)) {
            stream.next_in = const_cast<Bytef*>(data + at + 8);
            stream.avail_in = uInt(available);
            while (stream.avail_in && status == Z_OK) {
                stream.next_out = sink;
                stream.avail_out = sizeof(sink);
                status = inflate(&stream, Z_NO_FLUSH);
                if (status == Z_BUF_ERROR)
                    status = Z_OK;
            }
        }
        if (available < length)
            break;
        at += size_t(length) + 12;
    }
    inflateEnd(&stream);
    return status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_MEM_ERROR;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    size_t chunkSize = 1 + ((data[0] | data[1] << 8) & 0x3FFF);
    bool restartHalfway = data[1] & 0x80;
    data += 2;
    size -= 2;

    ImageSource source;
    RefPtr<SharedBuffer> buffer = SharedBuffer::create();
    bool restarted = false;
    Summary chunked;
    for (size_t at = 0; at < size;) {
        size_t length = std::min(chunkSize, size - at);
        buffer->append(reinterpret_cast<const char*>(data + at), int(length));
        at += length;
        bool allReceived = at == size;
        source.setData(buffer.get(), allReceived);
        if (allReceived)
            summarize(source, chunked);
        else
            readFrames(source);
        if (restartHalfway && !restarted && at >= size / 2) {
            restarted = true;
            source.clear(true, 0, buffer.get(), allReceived);
            if (allReceived) {
                chunked = Summary();
                summarize(source, chunked);
            } else {
                readFrames(source);
            }
        }
    }
    source.filenameExtension();
    source.repetitionCount();

    ImageSource oneShot;
    Summary whole;
    oneShot.setData(buffer.get(), true);
    summarize(oneShot, whole);

    // Frames are decoded only within the budget, and a GIF's screen can grow to the size of its
    // first frame: pieces may have decoded a frame (and met its faults) that one pass, seeing the
    // full size at once, never asks for.
    auto overBudget = [](const Summary& summary) {
        return int64_t(summary.size.width()) * summary.size.height() > maxDecodedPixels;
    };
    if (overBudget(chunked) || overBudget(whole))
        return 0;
    if (isPNGWithCorruptCompressedData(data, size))
        return 0;
    check(chunked.sizeAvailable == whole.sizeAvailable);
    if (!whole.sizeAvailable)
        return 0;
    check(chunked.size == whole.size);
    check(chunked.frameCount == whole.frameCount);
    check(chunked.framePixels.size() == whole.framePixels.size());
    for (size_t i = 0; i < whole.framePixels.size(); ++i) {
        if (chunked.framePixels[i] && whole.framePixels[i])
            check(chunked.framePixels[i] == whole.framePixels[i]);
    }
    return 0;
}
