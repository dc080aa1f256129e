// The JPEG decoder on real files (Go's testdata and cjpeg/jpegtran variants) against djpeg's
// pixels, fed whole, in chunks, cut short and altered in code: skips across arrivals, broken
// headers, corrupt data, and the limits on scans and library memory.
#include "JPEGTestSupport.h"

#include "graphics/image-decoders/JPEGImageDecoder.h"
#include "platform/SharedBuffer.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tessaron;
using namespace JPEGTest;
using PNGTest::bufferOf;
using PNGTest::ChunkedResult;
using PNGTest::decodeInChunks;
using PNGTest::feedBuffersWithoutNewBytes;

namespace {

ChunkedResult decodeWhole(const Bytes& jpeg) {
    return decodeInChunks(jpeg, std::max<size_t>(jpeg.size(), 1));
}

PixelImage oracleOf(const std::string& name) {
    PixelImage image;
    std::filesystem::path path = std::filesystem::path(VELMORA_CORPORA_DIR) / "jpeg" / name;
    if (!readPPM(path.replace_extension(".ppm"), image))
        ADD_FAILURE() << "no djpeg oracle for " << name;
    return image;
}

PixelImage frameImage(RGBA32Buffer* frame) {
    PixelImage image;
    image.width = frame->width();
    image.height = frame->height();
    image.pixels.assign(frame->pixels(),
                        frame->pixels() + size_t(image.width) * size_t(image.height));
    return image;
}

void expectSameImage(const PixelImage& actual, const PixelImage& expected) {
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    EXPECT_TRUE(actual.pixels == expected.pixels)
        << "largest channel difference " << PNGTest::maxChannelDifference(actual, expected);
}

bool everyPixelOpaque(const PixelImage& image) {
    return std::all_of(image.pixels.begin(), image.pixels.end(),
                       [](uint32_t pixel) { return pixel >> 24 == 0xFF; });
}

// Where libjpeg has the whole header: the end of the first scan's SOS segment.
size_t headerEnd(const Bytes& jpeg) {
    std::optional<Segment> sos = findSegment(jpeg, 0xDA);
    return sos ? sos->end : SIZE_MAX;
}

Bytes spliced(const Bytes& jpeg, size_t at, const Bytes& insert) {
    Bytes out(jpeg.begin(), jpeg.begin() + at);
    out.insert(out.end(), insert.begin(), insert.end());
    out.insert(out.end(), jpeg.begin() + at, jpeg.end());
    return out;
}

TEST(JPEGCorpus, EveryFileMatchesDjpegWholeAndInChunks) {
    for (const JPEGCorpusFile& file : corpus()) {
        if (file.oracle.empty())
            continue;
        SCOPED_TRACE(file.path.filename().string());
        Bytes jpeg = PNGTest::readFile(file.path);
        PixelImage expected;
        ASSERT_TRUE(readPPM(file.oracle, expected));
        for (size_t chunkSize : {jpeg.size(), size_t(4096), size_t(7), size_t(1)}) {
            SCOPED_TRACE("chunk size " + std::to_string(chunkSize));
            ChunkedResult result = decodeInChunks(jpeg, chunkSize);
            ASSERT_TRUE(result.complete);
            expectSameImage(result.image, expected);
        }
    }
}

TEST(JPEGCorpus, CmykFailsAtTheHeader) {
    Bytes cmyk = corpusFile("go/video-001.cmyk.jpeg");
    JPEGImageDecoder decoder;
    RefPtr<SharedBuffer> data = bufferOf(cmyk);
    decoder.setData(data.get(), true);
    EXPECT_FALSE(decoder.isSizeAvailable());
    EXPECT_TRUE(decoder.failed());
    EXPECT_EQ(decoder.frameBufferAtIndex(0)->status(), RGBA32Buffer::FrameEmpty);
    EXPECT_FALSE(decodeWhole(cmyk).hasSurface);
}

// The file ends (with its EOI) after a few of the progressive scans: the picture is complete
// but coarser than the whole file's.
TEST(JPEGCorpus, ProgressiveFileCutAfterAFewScans) {
    Bytes cut = corpusFile("go/video-001.progressive.truncated.jpeg");
    ChunkedResult result = decodeWhole(cut);
    ASSERT_TRUE(result.complete);
    PixelImage final = oracleOf("go/video-001.progressive.jpeg");
    ASSERT_EQ(result.image.pixels.size(), final.pixels.size());
    EXPECT_FALSE(result.image.pixels == final.pixels);
    long total = 0;
    for (size_t i = 0; i < final.pixels.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            total += std::abs(int(result.image.pixels[i] >> shift & 0xFF) -
                              int(final.pixels[i] >> shift & 0xFF));
    EXPECT_LT(total / long(final.pixels.size() * 3), 16);
}

// Two arrivals, cut at every offset: the same pixels as one.
TEST(JPEGImageDecoder, EverySplitInTwoGivesTheOneShotPixels) {
    for (const char* name : {"generated/crop-37x21.jpg", "generated/crop-37x21-progressive.jpg",
                             "generated/crop-37x21-arithmetic.jpg"}) {
        SCOPED_TRACE(name);
        Bytes jpeg = corpusFile(name);
        PixelImage expected = oracleOf(name);
        for (size_t split = 1; split < jpeg.size(); ++split) {
            ImageSource source;
            RefPtr<SharedBuffer> data = bufferOf(jpeg, split);
            source.setData(data.get(), false);
            source.isSizeAvailable();
            source.frameIsCompleteAtIndex(0);
            data->append(reinterpret_cast<const char*>(&jpeg[split]), int(jpeg.size() - split));
            source.setData(data.get(), true);
            ASSERT_TRUE(source.frameIsCompleteAtIndex(0)) << split;
            SDL_Surface* surface = source.createFrameAtIndex(0);
            PixelImage image;
            PNGTest::readSurface(surface, image);
            SDL_FreeSurface(surface);
            ASSERT_TRUE(image.pixels == expected.pixels) << split;
        }
    }
}

TEST(JPEGImageDecoder, ProgressiveFileFedInHalvesShowsAnEarlyPassThenTheFinalOne) {
    const char* name = "go/video-001.progressive.jpeg";
    Bytes jpeg = corpusFile(name);
    JPEGImageDecoder decoder;
    RefPtr<SharedBuffer> data = bufferOf(jpeg, jpeg.size() / 2);
    decoder.setData(data.get(), false);
    RGBA32Buffer* frame = decoder.frameBufferAtIndex(0);
    ASSERT_EQ(frame->status(), RGBA32Buffer::FramePartial);
    PixelImage early = frameImage(frame);
    PixelImage final = oracleOf(name);
    EXPECT_TRUE(everyPixelOpaque(early));
    EXPECT_FALSE(early.pixels == final.pixels);

    data->append(reinterpret_cast<const char*>(&jpeg[jpeg.size() / 2]),
                 int(jpeg.size() - jpeg.size() / 2));
    decoder.setData(data.get(), true);
    frame = decoder.frameBufferAtIndex(0);
    ASSERT_EQ(frame->status(), RGBA32Buffer::FrameComplete);
    expectSameImage(frameImage(frame), final);
    EXPECT_FALSE(frame->hasAlpha());
}

// Size queries alone while the bytes arrive (as during layout), then the frame: the bytes a
// size-only pass handed back reach libjpeg again, and no pixel memory is taken before.
TEST(JPEGImageDecoder, SizeOnlyPassesThenFullDecodeGiveTheOneShotPixels) {
    for (const char* name : {"go/video-001.jpeg", "go/video-001.progressive.jpeg",
                             "generated/restart-every-3-blocks.jpg"}) {
        SCOPED_TRACE(name);
        Bytes jpeg = corpusFile(name);
        PixelImage expected = oracleOf(name);
        for (size_t chunkSize : {1, 3, 64, 5000}) {
            ChunkedResult chunked = decodeInChunks(jpeg, chunkSize, false);
            ASSERT_TRUE(chunked.complete);
            EXPECT_EQ(chunked.sizeKnownAt, std::min(jpeg.size(), (headerEnd(jpeg) + chunkSize - 1) /
                                                                     chunkSize * chunkSize));
            expectSameImage(chunked.image, expected);
        }

        JPEGImageDecoder decoder;
        RefPtr<SharedBuffer> data = bufferOf(jpeg);
        decoder.setData(data.get(), true);
        ASSERT_TRUE(decoder.isSizeAvailable());
        EXPECT_EQ(decoder.size(), IntSize(expected.width, expected.height));
        EXPECT_EQ(decoder.frameBufferAtIndex(1), nullptr);
        expectSameImage(frameImage(decoder.frameBufferAtIndex(0)), expected);
    }
}

// Every prefix of a file: no fault (the sanitizer build checks), nothing fails, never complete,
// and the size exactly once the header is in.
TEST(JPEGImageDecoder, TruncationAtEveryOffsetIsNoError) {
    for (const char* name : {"generated/crop-37x21.jpg", "go/video-001.q50.410.progressive.jpeg"}) {
        SCOPED_TRACE(name);
        Bytes jpeg = corpusFile(name);
        size_t header = headerEnd(jpeg);
        for (size_t length = 0; length < jpeg.size(); ++length) {
            Bytes prefix(jpeg.begin(), jpeg.begin() + length);
            JPEGImageDecoder decoder;
            RefPtr<SharedBuffer> data = bufferOf(prefix);
            decoder.setData(data.get(), true);
            ASSERT_EQ(decoder.isSizeAvailable(), length >= header) << length;
            ASSERT_NE(decoder.frameBufferAtIndex(0)->status(), RGBA32Buffer::FrameComplete)
                << length;
            ASSERT_FALSE(decoder.failed()) << length;
        }
    }
}

TEST(JPEGImageDecoder, GreyImagesDecodeToOpaqueGreyPixels) {
    for (const char* name : {"go/video-005.gray.jpeg", "generated/grayscale-progressive.jpg"}) {
        SCOPED_TRACE(name);
        ChunkedResult result = decodeWhole(corpusFile(name));
        ASSERT_TRUE(result.complete);
        for (uint32_t pixel : result.image.pixels) {
            ASSERT_EQ(pixel >> 24, 0xFFu);
            ASSERT_EQ(pixel >> 16 & 0xFF, pixel & 0xFF);
            ASSERT_EQ(pixel >> 8 & 0xFF, pixel & 0xFF);
        }
    }
}

// Application and comment segments that libjpeg skips, longer than what has arrived: the rest
// of the skip is done from later arrivals, however they are cut.
TEST(JPEGImageDecoder, SkipsLongerThanTheDataFinishWhenTheRestArrives) {
    const char* name = "go/video-001.q50.420.jpeg";
    Bytes jpeg = corpusFile(name);
    if (jpeg.empty())
        return;
    PixelImage expected = oracleOf(name);
    // Payloads of EOI markers: any byte of them read as a marker ends the image early.
    Bytes eoi;
    for (int i = 0; i < 3000; ++i)
        eoi.insert(eoi.end(), {0xFF, 0xD9});
    Bytes app9 = markerSegment(0xE9, eoi);
    Bytes comment = markerSegment(0xFE, Bytes(eoi.begin(), eoi.begin() + 3001));
    app9.insert(app9.end(), comment.begin(), comment.end());
    Bytes padded = spliced(jpeg, 2, app9);
    for (size_t chunkSize : {1, 1000, 4097}) {
        SCOPED_TRACE(chunkSize);
        for (bool sizeQueriesOnly : {false, true}) {
            ChunkedResult result = decodeInChunks(padded, chunkSize, !sizeQueriesOnly);
            ASSERT_TRUE(result.complete);
            expectSameImage(result.image, expected);
        }
    }
}

Bytes withSofField(const Bytes& jpeg, size_t offsetInSegment, Bytes value) {
    Bytes out = jpeg;
    for (const Segment& piece : segments(jpeg))
        if (piece.marker >= 0xC0 && piece.marker <= 0xC2) {
            std::copy(value.begin(), value.end(), out.begin() + piece.begin + offsetInSegment);
            return out;
        }
    ADD_FAILURE() << "no SOF segment";
    return out;
}

// Headers libjpeg or the decoder refuse: the decoder fails for good, without size or frame.
TEST(JPEGImageDecoder, BrokenHeadersFail) {
    Bytes jpeg = corpusFile("go/video-001.q50.420.jpeg");
    if (jpeg.empty())
        return;
    // SOF0 segment: marker (2), length (2), precision (1), height (2), width (2), components.
    std::optional<Segment> dqt = findSegment(jpeg, 0xDB);
    ASSERT_TRUE(dqt);
    Bytes badDQT = jpeg;
    badDQT[dqt->begin + 4] = 0x07; // table number 7 of 0-3
    Bytes noSOF;
    for (const Segment& piece : segments(jpeg))
        if (piece.marker != 0xC0)
            noSOF.insert(noSOF.end(), jpeg.begin() + piece.begin, jpeg.begin() + piece.end);
    Bytes lossless = jpeg;
    for (const Segment& piece : segments(jpeg))
        if (piece.marker == 0xC0)
            lossless[piece.begin + 1] = 0xC3;

    struct Case {
        const char* name;
        Bytes jpeg;
    } cases[] = {
        {"zero width", withSofField(jpeg, 7, {0, 0})},
        {"zero height", withSofField(jpeg, 5, {0, 0})},
        {"12-bit samples", withSofField(jpeg, 4, {12})},
        {"2^32 pixels", withSofField(jpeg, 5, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"65535 x 8193 pixels", withSofField(jpeg, 5, {0x20, 0x01, 0xFF, 0xFF})},
        {"quantisation table number 7", badDQT},
        {"scan before any frame header", noSOF},
        {"lossless frame", lossless},
        {"no image, only tables",
         spliced(Bytes{0xFF, 0xD8, 0xFF, 0xD9}, 2,
                 Bytes(jpeg.begin() + dqt->begin, jpeg.begin() + dqt->end))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JPEGImageDecoder decoder;
        RefPtr<SharedBuffer> data = bufferOf(c.jpeg);
        decoder.setData(data.get(), true);
        EXPECT_FALSE(decoder.isSizeAvailable());
        EXPECT_TRUE(decoder.failed());
        EXPECT_EQ(decoder.frameBufferAtIndex(0)->status(), RGBA32Buffer::FrameEmpty);
        EXPECT_FALSE(decodeWhole(c.jpeg).hasSurface);
    }

    // 23170 x 23170 pixels is within the limit: the size is there (the frame is not asked for).
    JPEGImageDecoder decoder;
    RefPtr<SharedBuffer> data = bufferOf(withSofField(jpeg, 5, {0x5A, 0x82, 0x5A, 0x82}));
    decoder.setData(data.get(), true);
    EXPECT_TRUE(decoder.isSizeAvailable());
    EXPECT_EQ(decoder.size(), IntSize(23170, 23170));
}

// Damaged entropy-coded data only makes libjpeg warn: the image completes, and nothing is
// printed from inside the library.
TEST(JPEGImageDecoder, CorruptDataWarnsQuietlyAndCompletes) {
    for (const char* name :
         {"go/video-001.q50.420.jpeg", "go/video-001.q50.420.progressive.jpeg"}) {
        SCOPED_TRACE(name);
        Bytes jpeg = corpusFile(name);
        for (const Segment& piece : segments(jpeg))
            if (piece.marker == 0) {
                for (size_t at = piece.begin + 7; at < piece.end; at += 13)
                    // No byte becomes or follows 0xFF, so no marker appears or goes.
                    if (jpeg[at] != 0xFF && jpeg[at] != 0xA5 && jpeg[at - 1] != 0xFF)
                        jpeg[at] ^= 0x5A;
            }
        testing::internal::CaptureStderr();
        ChunkedResult result = decodeWhole(jpeg);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(result.complete);
        EXPECT_TRUE(everyPixelOpaque(result.image));
    }
}

// A progressive file may repeat a scan (libjpeg warns); up to 1000 scans decode, more fail.
TEST(JPEGImageDecoder, ScansBeyondTheLimitFailTheImage) {
    const char* name = "go/video-001.q50.420.progressive.jpeg";
    Bytes jpeg = corpusFile(name);
    std::vector<Segment> pieces = segments(jpeg);
    // The first scan (its SOS segment and its data) holds the DC coefficients' high bits: a
    // repetition sets them to the same values again, so the picture does not change.
    size_t scans = 0, firstScanBegin = 0, firstScanEnd = 0;
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
        if (pieces[i].marker == 0xDA && !scans++) {
            firstScanBegin = pieces[i].begin;
            firstScanEnd = pieces[i + 1].end;
        }
    Bytes firstScan(jpeg.begin() + firstScanBegin, jpeg.begin() + firstScanEnd);
    ASSERT_GT(scans, 1u);
    struct Case {
        size_t totalScans;
        bool accepted;
    } cases[] = {{1000, true}, {1001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalScans);
        Bytes repeated;
        for (size_t i = scans; i < c.totalScans; ++i)
            repeated.insert(repeated.end(), firstScan.begin(), firstScan.end());
        Bytes many = spliced(jpeg, firstScanEnd, repeated);
        JPEGImageDecoder decoder;
        RefPtr<SharedBuffer> data = bufferOf(many);
        decoder.setData(data.get(), true);
        RGBA32Buffer* frame = decoder.frameBufferAtIndex(0);
        EXPECT_EQ(decoder.failed(), !c.accepted);
        if (c.accepted) {
            ASSERT_EQ(frame->status(), RGBA32Buffer::FrameComplete);
            expectSameImage(frameImage(frame), oracleOf(name));
        }
    }
}

// A multi-scan image keeps every coefficient in libjpeg's memory; a header that would need more
// than the library may take fails when decoding starts, before any pixel memory is taken.
TEST(JPEGImageDecoder, ProgressiveImagesBeyondTheLibraryMemoryLimitFail) {
    Bytes jpeg = corpusFile("go/video-001.q50.444.progressive.jpeg");
    if (jpeg.empty())
        return;
    Bytes huge = withSofField(jpeg, 5, {0x4E, 0x20, 0x4E, 0x20}); // 20000 x 20000
    JPEGImageDecoder decoder;
    RefPtr<SharedBuffer> data = bufferOf(huge);
    decoder.setData(data.get(), true);
    ASSERT_TRUE(decoder.isSizeAvailable());
    EXPECT_EQ(decoder.frameBufferAtIndex(0)->status(), RGBA32Buffer::FrameEmpty);
    EXPECT_TRUE(decoder.failed());
}

// libjpeg's arithmetic decoder cannot suspend: such an image reads its header as the bytes come
// but decodes no row before all of them are there. Cut short for good, it fails.
TEST(JPEGImageDecoder, ArithmeticCodedImagesWaitForAllTheirData) {
    const char* name = "generated/arithmetic-progressive.jpg";
    Bytes jpeg = corpusFile(name);
    JPEGImageDecoder decoder;
    RefPtr<SharedBuffer> data = bufferOf(jpeg, jpeg.size() / 2);
    decoder.setData(data.get(), false);
    EXPECT_TRUE(decoder.isSizeAvailable());
    EXPECT_EQ(decoder.frameBufferAtIndex(0)->status(), RGBA32Buffer::FrameEmpty);
    EXPECT_FALSE(decoder.failed());
    data = bufferOf(jpeg);
    decoder.setData(data.get(), true);
    ASSERT_EQ(decoder.frameBufferAtIndex(0)->status(), RGBA32Buffer::FrameComplete);
    expectSameImage(frameImage(decoder.frameBufferAtIndex(0)), oracleOf(name));

    JPEGImageDecoder cutShort;
    data = bufferOf(jpeg, jpeg.size() / 2);
    cutShort.setData(data.get(), true);
    EXPECT_TRUE(cutShort.isSizeAvailable());
    cutShort.frameBufferAtIndex(0);
    EXPECT_TRUE(cutShort.failed());
}

TEST(JPEGImageDecoder, FinishedAndFailedDecodersIgnoreMoreData) {
    Bytes jpeg = corpusFile("go/video-001.q50.420.jpeg");
    JPEGImageDecoder decoder;
    EXPECT_EQ(decoder.filenameExtension(), String("jpg"));
    EXPECT_FALSE(decoder.supportsAlpha());
    EXPECT_EQ(decoder.frameCount(), 1u);
    EXPECT_EQ(decoder.repetitionCount(), -2);
    RefPtr<SharedBuffer> data = bufferOf(jpeg);
    decoder.setData(data.get(), true);
    ASSERT_EQ(decoder.frameBufferAtIndex(0)->status(), RGBA32Buffer::FrameComplete);
    uint32_t pixel = *decoder.frameBufferAtIndex(0)->pixelAt(149, 102);
    // Different bytes now: a new pass would fail or change the pixels.
    RefPtr<SharedBuffer> garbage = bufferOf(Bytes(jpeg.size() + 100, 0xAB));
    decoder.setData(garbage.get(), true);
    EXPECT_TRUE(decoder.isSizeAvailable());
    EXPECT_EQ(decoder.frameBufferAtIndex(0)->status(), RGBA32Buffer::FrameComplete);
    EXPECT_EQ(*decoder.frameBufferAtIndex(0)->pixelAt(149, 102), pixel);
    EXPECT_FALSE(decoder.failed());

    JPEGImageDecoder failed;
    RefPtr<SharedBuffer> cmyk = bufferOf(corpusFile("go/video-001.cmyk.jpeg"));
    failed.setData(cmyk.get(), true);
    ASSERT_FALSE(failed.isSizeAvailable());
    failed.setData(data.get(), true);
    EXPECT_FALSE(failed.isSizeAvailable());
    EXPECT_EQ(failed.frameBufferAtIndex(0)->status(), RGBA32Buffer::FrameEmpty);
}

// Buffers the decoder cannot read as bytes: a purgeable block (no data pointer), no buffer at
// all, and a buffer shorter than what was already read.
TEST(JPEGImageDecoder, BuffersWithoutNewBytes) {
    const char* name = "go/video-001.q50.420.jpeg";
    JPEGImageDecoder decoder;
    ASSERT_TRUE(feedBuffersWithoutNewBytes(decoder, corpusFile(name), 200));
    expectSameImage(frameImage(decoder.frameBufferAtIndex(0)), oracleOf(name));
    EXPECT_FALSE(decoder.failed());
}

} // namespace
