#pragma once
// ICOImageDecoder: Windows icons and cursors. It reads the icon directory, picks one entry (the
// one closest to a preferred size, or else the largest with the most bits per pixel) and decodes
// that entry's image: a bitmap with its AND mask through a BMPImageReader, or an embedded PNG
// through a PNGImageDecoder of its own.

#include "core/graphics/geometry/IntSize.h"
#include "graphics/image-decoders/ImageDecoder.h"
#include "zarn/OwnPtr.h"

#include <cstdint>

namespace Tessaron {

class BMPImageReader;
class PNGImageDecoder;

class ICOImageDecoder : public ImageDecoder {
public:
    // A preferred size of 0 x 0 means no preference.
    explicit ICOImageDecoder(const IntSize& preferredIconSize = IntSize());
    ~ICOImageDecoder() override;

    String filenameExtension() const override { return "ico"; }
    void setData(SharedBuffer* data, bool allDataReceived) override;
    // Runs a size-only pass when the size is not known yet; a PNG entry answers for itself.
    bool isSizeAvailable() override;
    IntSize size() const override;
    // Frame 0 only: the selected entry, decoded as far as the data allows.
    RGBA32Buffer* frameBufferAtIndex(size_t index) override;

private:
    enum ImageType { Unknown, BMP, PNG };

    struct IconDirectoryEntry {
        uint16_t width = 0;
        uint16_t height = 0;
        uint16_t bitCount = 0;
        uint32_t imageSize = 0;
        uint32_t imageOffset = 0;
    };

    // Fails the decoder when the pass cannot finish although every byte has arrived.
    void decodeWithCheckForDataEnded(bool onlySize);
    bool decode(bool onlySize);
    bool processDirectory();
    bool processDirectoryEntries();
    IconDirectoryEntry readDirectoryEntry(const unsigned char* entry) const;
    bool isBetterEntry(const IconDirectoryEntry& candidate) const;
    bool processImageType();
    // All data is here and the selected entry's image, by its declared size, ends past it.
    bool selectedImagePastData() const;
    // Hands the PNG decoder a copy of the bytes from the entry's image on.
    void setPNGData();

    bool m_allDataReceived = false;
    size_t m_decodedOffset = 0;
    IntSize m_preferredIconSize;
    uint16_t m_directoryEntries = 0;
    IconDirectoryEntry m_dirEntry;
    OwnPtr<BMPImageReader> m_bmpReader;
    OwnPtr<PNGImageDecoder> m_pngDecoder;
    ImageType m_imageType = Unknown;
};

} // namespace Tessaron
