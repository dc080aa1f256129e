/*
 * Supplies what image classes share: taking in the resource bytes, filling with a plain colour and
 * two ways of tiling. Both drawTiled overloads try the solid fill first, then work out a scale and
 * the position of one tile, and pass these to the virtual drawPattern. The background overload
 * also falls back to a single draw when one tile covers the destination. Subclasses steer the
 * result through size, the relative-size queries and the solid colour queries.
 */
#include "graphics/image/Image.h"

#include "core/graphics/GraphicsContext.h"
#include "core/graphics/geometry/TransformationMatrix.h"
#include "core/platform/MIMETypeRegistry.h"
#include "graphics/image/BitmapImage.h"

#include <cmath>

namespace Tessaron {

// The observer is held as a plain pointer: the image neither owns it nor keeps it alive.
Image::Image(ImageObserver* observer) : m_observer(observer) {}

Image::~Image() = default;

bool Image::setData(PassRefPtr<SharedBuffer> data, bool allDataReceived) {
    // Stored before dataChanged runs, so that an override can already reach the new bytes through
    // data().
    m_data = data;
    if (!m_data || !m_data->size())
        return true;
    return dataChanged(allDataReceived);
}

bool Image::supportsType(const String& mimeType) {
    return MIMETypeRegistry::isSupportedImageResourceMIMEType(mimeType);
}

Image* Image::nullImage() {
    // releaseRef gives up the creating reference without dropping the count, so balanced ref and
    // deref calls by users cannot bring it to zero.
    static Image* const image = BitmapImage::create().releaseRef();
    return image;
}

void Image::fillWithSolidColor(GraphicsContext* context, const FloatRect& rect, const Color& color,
                               CompositeOperator op) {
    if (!color.alpha())
        return;
    context->save();
    // An opaque colour drawn source-over simply replaces what is below, so copying gives the same
    // pixels without blending. With alpha 128 the caller's operator is kept. The save and restore
    // pair confines the change to this fill.
    context->setCompositeOperation(color.alpha() == 255 && op == CompositeSourceOver ? CompositeCopy
                                                                                     : op);
    context->fillRect(rect, color);
    context->restore();
}

void Image::drawTiled(GraphicsContext* context, const FloatRect& destination,
                      const FloatPoint& sourcePoint, const FloatSize& scaledTileSize,
                      CompositeOperator op) {
    if (mayFillWithSolidColor()) {
        fillWithSolidColor(context, destination, solidColor(), op);
        return;
    }

    // An image with a relative size takes on the tile's own size, which makes the scale on that
    // axis 1.
    FloatSize intrinsicTileSize(size());
    if (hasRelativeWidth())
        intrinsicTileSize.setWidth(scaledTileSize.width());
    if (hasRelativeHeight())
        intrinsicTileSize.setHeight(scaledTileSize.height());

    const float scaleX = scaledTileSize.width() / intrinsicTileSize.width();
    const float scaleY = scaledTileSize.height() / intrinsicTileSize.height();

    // The nested fmodf puts the tile's origin at or less than one tile before the destination's
    // corner, whatever the sign of sourcePoint. With tiles 100 wide, sourcePoint.x 30 gives -30,
    // then -130, then -30; sourcePoint.x -30 gives 30, then -70, and stays -70.
    FloatRect oneTile(destination.x() + fmodf(fmodf(-sourcePoint.x(), scaledTileSize.width()) -
                                                  scaledTileSize.width(),
                                              scaledTileSize.width()),
                      destination.y() + fmodf(fmodf(-sourcePoint.y(), scaledTileSize.height()) -
                                                  scaledTileSize.height(),
                                              scaledTileSize.height()),
                      scaledTileSize.width(), scaledTileSize.height());

    // One tile covering the whole destination is an ordinary draw.
    if (oneTile.contains(destination)) {
        // Dividing by the scale turns destination units back into image pixels: at scale 0.5, a
        // destination 20 to the right of the tile's origin and 30 wide reads 60 pixels from x 40.
        FloatRect visibleSource((destination.x() - oneTile.x()) / scaleX,
                                (destination.y() - oneTile.y()) / scaleY,
                                destination.width() / scaleX, destination.height() / scaleY);
        draw(context, destination, visibleSource, op);
        return;
    }

    TransformationMatrix patternTransform;
    patternTransform.scaleNonUniform(scaleX, scaleY);
    // The tile is given in unscaled image units because patternTransform already carries the
    // scale; scaledTileSize here would apply it twice.
    FloatRect tile(FloatPoint(), intrinsicTileSize);
    drawPattern(context, tile, patternTransform, oneTile.location(), op, destination);
    startAnimation();
}

void Image::drawTiled(GraphicsContext* context, const FloatRect& destination,
                      const FloatRect& source, TileRule horizontalRule, TileRule verticalRule,
                      CompositeOperator op) {
    if (mayFillWithSolidColor()) {
        fillWithSolidColor(context, destination, solidColor(), op);
        return;
    }

    // From here on a rule is either StretchTile or RepeatTile, so the tests below need only those
    // two.
    if (horizontalRule == RoundTile)
        horizontalRule = RepeatTile;
    if (verticalRule == RoundTile)
        verticalRule = RepeatTile;

    float scaleX = horizontalRule == StretchTile ? destination.width() / source.width() : 1;
    float scaleY = verticalRule == StretchTile ? destination.height() / source.height() : 1;
    // A repeating side borrows the other side's scale so the slice keeps its proportions. A 10 by
    // 10 slice repeated across a destination 300 by 20 and stretched down it gets scale 2 both
    // ways, making tiles 20 wide. If both sides repeat, both scales stay 1.
    if (horizontalRule == RepeatTile)
        scaleX = scaleY;
    else if (verticalRule == RepeatTile)
        scaleY = scaleX;

    // Repeated tiles are centred on the destination.
    float h = scaleX * source.x();
    float v = scaleY * source.y();
    // Half of what is left over after whole tiles goes to each end: a width of 310 with tiles 20
    // wide leaves 10, so the pattern moves right by 5.
    if (horizontalRule == RepeatTile)
        h -= fmodf(destination.width(), scaleX * source.width()) * 0.5f;
    if (verticalRule == RepeatTile)
        v -= fmodf(destination.height(), scaleY * source.height()) * 0.5f;

    TransformationMatrix patternTransform;
    patternTransform.scaleNonUniform(scaleX, scaleY);
    drawPattern(context, source, patternTransform,
                FloatPoint(destination.x() - h, destination.y() - v), op, destination);
    startAnimation();
}

} // namespace Tessaron
