// Feeds the input to an ImageSource the way a loading image does: the bytes arrive in chunks
// (the first two input bytes pick the chunk size), and after each arrival the size, the frame
// count and the frames are asked for, and each frame is read through its SDL surface. Halfway the
// decoded data may be dropped and the decoder made again over the same bytes.
#include "graphics/ImageSource.h"
#include "platform/SharedBuffer.h"

#include <SDL_video.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using namespace Tessaron;

// Frames beyond this many pixels are only sized, not decoded, to stay within the fuzzer's
// memory limit (a few bytes of header can declare gigabytes).
constexpr int64_t maxDecodedPixels = 1 << 22;

volatile uint32_t sink;

void readFrameAt(ImageSource& source, size_t index) {
    source.frameIsCompleteAtIndex(index);
    source.frameHasAlphaAtIndex(index);
    source.frameDurationAtIndex(index);
    SDL_Surface* surface = source.createFrameAtIndex(index);
    if (!surface)
        return;
    // Touch the first and last pixel of every row, as a blit would.
    uint32_t sum = 0;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch);
        sum += row[0] + row[surface->w - 1];
    }
    sink = sum;
    SDL_FreeSurface(surface);
}

void readFrame(ImageSource& source) {
    if (!source.isSizeAvailable())
        return;
    IntSize size = source.size();
    int64_t pixels = std::max<int64_t>(1, int64_t(size.width()) * size.height());
    if (pixels > maxDecodedPixels)
        return;
    // Each frame of an animation is a whole picture: as many as the same budget allows.
    size_t frames = std::min<size_t>(source.frameCount(), maxDecodedPixels / pixels);
    for (size_t index = 0; index < std::max<size_t>(frames, 1); ++index)
        readFrameAt(source, index);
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
    for (size_t at = 0; at < size;) {
        size_t length = std::min(chunkSize, size - at);
        buffer->append(reinterpret_cast<const char*>(data + at), int(length));
        at += length;
        bool allReceived = at == size;
        source.setData(buffer.get(), allReceived);
        readFrame(source);
        if (restartHalfway && !restarted && at >= size / 2) {
            restarted = true;
            source.clear(true, 0, buffer.get(), allReceived);
            readFrame(source);
        }
    }
    source.filenameExtension();
    source.repetitionCount();
    return 0;
}
