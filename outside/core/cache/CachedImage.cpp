/*
 * Holds an image resource whose picture is built up as data arrives. Each data or error call
 * updates the image first and then tells the clients, so they see the new state when they ask for
 * it. Until data arrives, and again after an error, the shared null image stands in.
 */
#include "core/cache/CachedImage.h"

#include "cache/CachedResourceClient.h"
#include "graphics/image/BitmapImage.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Tessaron {

CachedImage::CachedImage(const String& url) : CachedResource(url, ImageResource) {}

CachedImage::~CachedImage() = default;

Image* CachedImage::image() const {
    return m_image ? m_image.get() : Image::nullImage();
}

void CachedImage::data(PassRefPtr<SharedBuffer> buffer, bool allDataReceived) {
    RefPtr<SharedBuffer> bytes = buffer;
    if (!m_image)
        m_image = BitmapImage::create();
    if (bytes)
        m_image->setData(bytes, allDataReceived);
    if (allDataReceived)
        setAllData(bytes);
    notifyObservers();
}

void CachedImage::error() {
    m_image.clear();
    setFailed();
    notifyObservers();
}

void CachedImage::didAddClient(CachedResourceClient* client) {
    // A client that joins late missed the earlier notifications, so it gets one now if the size is
    // already known.
    if (m_image && !m_image->size().isEmpty())
        client->imageChanged(this);
}

void CachedImage::allClientsRemoved() {
    if (m_image)
        m_image->stopAnimation();
}

void CachedImage::destroyDecodedData() {
    if (m_image)
        m_image->destroyDecodedData(true);
}

namespace {

// Truncated toward zero into the int range; a NaN multiplier gives 0.
int scaled(int dimension, float multiplier) {
    double value = static_cast<double>(dimension) * multiplier;
    if (std::isnan(value))
        return 0;
    // Clamping comes before the cast, since converting an out-of-range double to int is undefined.
    return static_cast<int>(
        std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace

// A 10 by 1 image at 0.25 scales to 2 by 0, and the height is then raised to 1. Relative
// dimensions are not scaled, and a dimension of 0 is not raised.
IntSize CachedImage::imageSize(float multiplier) const {
    if (!m_image)
        return IntSize();
    IntSize size = m_image->size();
    if (multiplier == 1.0f)
        return size;
    int width = m_image->hasRelativeWidth() ? size.width() : scaled(size.width(), multiplier);
    int height = m_image->hasRelativeHeight() ? size.height() : scaled(size.height(), multiplier);
    // Zooming out never makes a visible image vanish.
    if (size.width() > 0)
        width = std::max(1, width);
    if (size.height() > 0)
        height = std::max(1, height);
    return IntSize(width, height);
}

void CachedImage::setImageContainerSize(const IntSize& size) {
    if (m_image)
        m_image->setContainerSize(size);
}

void CachedImage::notifyObservers() {
    forEachClient([this](CachedResourceClient* client) { client->imageChanged(this); });
}

} // namespace Tessaron
