#pragma once
// ImageSource: what a bitmap image asks about its bytes. It picks a decoder from the first
// bytes once enough of them have arrived, owns it, and answers with defaults until then.

#include "core/graphics/geometry/IntSize.h"
#include "core/platform/text/String.h"
#include "zarn/Noncopyable.h"
#include "zarn/OwnPtr.h"
#include "zarn/Vector.h"

#include <cstddef>

struct SDL_Surface;

namespace Tessaron {

class ImageDecoder;
class SharedBuffer;

class ImageSource : public Noncopyable {
public:
    // Out of line, like the destructor: the decoder is only declared here.
    ImageSource();
    ~ImageSource();

    // With destroyAll the decoder goes; given data, a fresh decoder starts over the same
    // bytes. Without it the decoder may drop frames before clearBeforeFrame.
    void clear(bool destroyAll, size_t clearBeforeFrame = 0, SharedBuffer* data = nullptr,
               bool allDataReceived = false);

    bool initialized() const { return !!m_decoder; }

    // Without a decoder, tries to make one from the bytes so far (the next call tries again
    // over more bytes); with one, hands it the data.
    void setData(SharedBuffer* data, bool allDataReceived);
    // A null string without a decoder.
    String filenameExtension() const;

    bool isSizeAvailable();
    IntSize size() const;
    IntSize frameSizeAtIndex(size_t) const;

    int repetitionCount();
    size_t frameCount() const;

    // A new surface over the decoder's pixels of the frame (the caller frees it before the
    // decoder goes), or null when the frame has nothing to show yet.
    SDL_Surface* createFrameAtIndex(size_t);

    // Seconds; frames declared shorter than 51 ms show for 100 ms.
    double frameDurationAtIndex(size_t);
    bool frameHasAlphaAtIndex(size_t);
    bool frameIsCompleteAtIndex(size_t);

private:
    OwnPtr<ImageDecoder> m_decoder;
};

// The formats a decoder is chosen for, told apart by their first bytes.
enum class ImageFormat { Unknown, GIF, PNG, JPEG, BMP, ICO, XBM };

// The format the bytes so far start with; Unknown also while too few bytes have arrived to
// tell (4, or 8 for XBM).
ImageFormat imageFormatForSignature(const char* data, size_t size);

// How long a frame declared to last the given milliseconds shows, in seconds: many files
// declare 0 or 10 ms and mean "as fast as is reasonable", so anything below 51 ms shows for
// 100 ms.
double frameDisplayDuration(unsigned milliseconds);

// A new decoder for the format the bytes start with, or null: too few bytes or no known
// signature. The caller owns the decoder.
ImageDecoder* createDecoder(const char* data, size_t size);
ImageDecoder* createDecoder(const Zarn::Vector<char>& data);

} // namespace Tessaron
