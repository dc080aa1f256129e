#pragma once
// SingleFrameImageDecoder: the plumbing the PNG and JPEG decoders share. Each decodes frame 0
// alone through a library reader fed the bytes as they arrive: the reader is made with the first
// data, a pass runs whenever the size or the frame is asked for and not there yet, and the
// reader (with the library's memory) goes once the frame is complete or decoding has failed. A
// complete frame never needs a reader again.
//
// Decoder is the class deriving from this one. Its reader class offers
// `static Reader* create(Decoder*)` (null when the library cannot start); the decoder offers
// `bool decodePass(bool sizeOnly)`, one pass of the reader over the data so far, false when the
// image fails. The decoder's header declares the instantiation extern and its source file, where
// the reader is a complete type, makes it.

#include "graphics/image-decoders/ImageDecoder.h"
#include "zarn/OwnPtr.h"

namespace Tessaron {

template <typename Decoder, typename Reader> class SingleFrameImageDecoder : public ImageDecoder {
public:
    void setData(SharedBuffer* data, bool allDataReceived) override;
    // Runs a size-only pass when the size is not known yet.
    bool isSizeAvailable() override;
    // Frame 0 only, decoded as far as the data allows.
    RGBA32Buffer* frameBufferAtIndex(size_t index) override;

protected:
    SingleFrameImageDecoder() = default;
    ~SingleFrameImageDecoder() override;

    // Frame 0 is whole.
    bool isComplete() const {
        return !m_frameBufferCache.isEmpty() &&
               m_frameBufferCache[0].status() == RGBA32Buffer::FrameComplete;
    }

    OwnPtr<Reader> m_reader;

private:
    void decode(bool sizeOnly);
};

template <typename Decoder, typename Reader>
SingleFrameImageDecoder<Decoder, Reader>::~SingleFrameImageDecoder() = default;

template <typename Decoder, typename Reader>
void SingleFrameImageDecoder<Decoder, Reader>::setData(SharedBuffer* data, bool allDataReceived) {
    if (m_failed)
        return;
    ImageDecoder::setData(data, allDataReceived);
    if (m_reader || isComplete())
        return;
    m_reader.set(Reader::create(static_cast<Decoder*>(this)));
    if (!m_reader)
        setFailed();
}

template <typename Decoder, typename Reader>
bool SingleFrameImageDecoder<Decoder, Reader>::isSizeAvailable() {
    if (m_failed)
        return false;
    if (!sizeAvailableFlag() && m_reader)
        decode(true);
    return ImageDecoder::isSizeAvailable();
}

template <typename Decoder, typename Reader>
RGBA32Buffer* SingleFrameImageDecoder<Decoder, Reader>::frameBufferAtIndex(size_t index) {
    if (index)
        return nullptr;
    if (m_frameBufferCache.isEmpty())
        m_frameBufferCache.grow(1);
    if (!isComplete() && m_reader)
        decode(false);
    return &m_frameBufferCache[0];
}

template <typename Decoder, typename Reader>
void SingleFrameImageDecoder<Decoder, Reader>::decode(bool sizeOnly) {
    if (m_failed)
        return;
    if (!static_cast<Decoder*>(this)->decodePass(sizeOnly))
        setFailed();
    if (m_failed || isComplete())
        m_reader.clear();
}

} // namespace Tessaron
