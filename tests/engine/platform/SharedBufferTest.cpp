// Shared buffers: adoption of vectors and purgeable blocks, appending from its own bytes, copies,
// and reading whole files.
#include "platform/SharedBuffer.h"

#include "core/platform/PurgeableBuffer.h"
#include "core/platform/text/String.h"

#include "ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tessaron;

namespace {

// Valid only where a null data() comes with a size of 0. A buffer that holds a purgeable block
// gives a null pointer together with the block's size, so call this on a copy, or after the block
// has been released.
std::string bytesOf(const SharedBuffer& buffer) {
    return std::string(buffer.data() ? buffer.data() : "", buffer.size());
}

TEST(SharedBuffer, CreatesFromBytes) {
    RefPtr<SharedBuffer> empty = SharedBuffer::create();
    EXPECT_EQ(empty->size(), 0U);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->refCount(), 1);

    RefPtr<SharedBuffer> chars = SharedBuffer::create("ab\0cd", 5);
    // The explicit length 5 keeps the embedded NUL in the expected string; without it std::string
    // would stop after "ab".
    EXPECT_EQ(bytesOf(*chars), std::string("ab\0cd", 5));

    const unsigned char raw[] = {0xFF, 0x00, 0x80};
    RefPtr<SharedBuffer> bytes = SharedBuffer::create(raw, 3);
    EXPECT_EQ(bytesOf(*bytes), std::string("\xFF\0\x80", 3));

    chars->append("ef", 2);
    // A length of 0 adds nothing, whatever the source holds: 5 bytes plus 2 plus 0 gives the 7
    // checked below.
    chars->append("gh", 0);
    EXPECT_EQ(bytesOf(*chars), std::string("ab\0cdef", 7));
}

TEST(SharedBuffer, AdoptVectorTakesTheStorage) {
    Zarn::Vector<char> vector;
    vector.append("0123456789", 10);
    // Taken before the adoption, so that the comparison below shows the same storage changed hands
    // instead of being copied.
    const char* storage = vector.data();
    RefPtr<SharedBuffer> buffer = SharedBuffer::adoptVector(vector);
    EXPECT_EQ(buffer->size(), 10U);
    EXPECT_EQ(buffer->data(), storage);
    // The vector has to let go of the storage completely, or both it and the buffer would free it.
    EXPECT_EQ(vector.size(), 0U);
    EXPECT_EQ(vector.capacity(), 0U);
    EXPECT_EQ(vector.data(), nullptr);
}

TEST(SharedBuffer, PurgeableBlockGivesItsSizeAndNoData) {
    // leakPtr() gives up ownership without freeing the block; the buffer holds it until
    // releasePurgeableBuffer() hands it back.
    RefPtr<SharedBuffer> buffer =
        SharedBuffer::adoptPurgeableBuffer(PurgeableBuffer::create("purgeable", 9).leakPtr());
    EXPECT_TRUE(buffer->hasPurgeableBuffer());
    EXPECT_EQ(buffer->size(), 9U);
    EXPECT_EQ(buffer->data(), nullptr);

    // A copy holds the block's bytes and no block.
    RefPtr<SharedBuffer> copy = buffer->copy();
    EXPECT_FALSE(copy->hasPurgeableBuffer());
    EXPECT_EQ(bytesOf(*copy), "purgeable");

    // Appending goes to the bytes, which stay hidden behind the block.
    buffer->append("xy", 2);
    // While a block is held, size() speaks for the block alone: 9, not 9 + 2.
    EXPECT_EQ(buffer->size(), 9U);

    // The caller owns the released block, hence the OwnPtr that frees it.
    OwnPtr<PurgeableBuffer> block(buffer->releasePurgeableBuffer());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 9U);
    EXPECT_FALSE(buffer->hasPurgeableBuffer());
    // With the block gone, the two bytes appended earlier come into view.
    EXPECT_EQ(bytesOf(*buffer), "xy");
    // A second release has nothing to give and returns null.
    EXPECT_FALSE(buffer->releasePurgeableBuffer());

    RefPtr<SharedBuffer> released =
        SharedBuffer::adoptPurgeableBuffer(PurgeableBuffer::create("abc", 3).leakPtr());
    OwnPtr<PurgeableBuffer> taken(released->releasePurgeableBuffer());
    // Nothing was appended here, so no bytes are left once the block is out.
    EXPECT_EQ(released->size(), 0U);
}

TEST(SharedBuffer, ClearDropsBytesAndBlock) {
    RefPtr<SharedBuffer> buffer =
        SharedBuffer::adoptPurgeableBuffer(PurgeableBuffer::create("block", 5).leakPtr());
    // Fills both stores. Had clear() dropped the block alone, these 5 bytes would show up in
    // size().
    buffer->append("bytes", 5);
    buffer->clear();
    EXPECT_FALSE(buffer->hasPurgeableBuffer());
    EXPECT_EQ(buffer->size(), 0U);
}

TEST(SharedBuffer, AppendingItsOwnBytesSurvivesGrowth) {
    RefPtr<SharedBuffer> buffer = SharedBuffer::create("abc", 3);
    std::string expected = "abc";
    // Each round doubles the bytes, and most rounds move them to new storage.
    for (int round = 0; round < 12; ++round) {
        // The source points into the storage that append() may have to replace, so the old bytes
        // must stay readable until they are copied. Twelve rounds take 3 bytes to 3 * 4096 =
        // 12288.
        buffer->append(buffer->data(), static_cast<int>(buffer->size()));
        expected += expected;
    }
    EXPECT_EQ(bytesOf(*buffer), expected);
    // A source that is a tail of the buffer's own bytes.
    buffer->append(buffer->data() + buffer->size() - 2, 2);
    EXPECT_EQ(bytesOf(*buffer), expected + "bc");
}

TEST(SharedBuffer, CopyIsIndependent) {
    RefPtr<SharedBuffer> buffer = SharedBuffer::create("one", 3);
    RefPtr<SharedBuffer> copy = buffer->copy();
    EXPECT_NE(copy.get(), buffer.get());
    EXPECT_NE(copy->data(), buffer->data());
    // The original grows after the copy was made; the copy must still read "one".
    buffer->append("two", 3);
    EXPECT_EQ(bytesOf(*copy), "one");
    EXPECT_EQ(bytesOf(*SharedBuffer::create()->copy()), "");
}

using SharedBufferFile = ScratchDirectoryTest;

TEST_F(SharedBufferFile, ReadsTheWholeFile) {
    std::string bytes(200000, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& c : bytes)
        c = static_cast<char>(random());
    // The file name is UTF-8, as engine paths are.
    std::string path = writeFile("d\xC3\xA4ta.bin", bytes);
    RefPtr<SharedBuffer> buffer =
        SharedBuffer::createWithContentsOfFile(String::fromUTF8(path.c_str()));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(bytesOf(*buffer), bytes);

    RefPtr<SharedBuffer> empty =
        SharedBuffer::createWithContentsOfFile(writeFile("empty", "").c_str());
    // An empty file is a success: a non-null buffer of size 0, unlike the null result for a path
    // that can't be read.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 0U);
}

TEST_F(SharedBufferFile, ReadsFilesThatReportNoSize) {
    // /proc files stat as 0 bytes but have text.
    RefPtr<SharedBuffer> buffer = SharedBuffer::createWithContentsOfFile("/proc/self/status");
    ASSERT_TRUE(buffer);
    // Only a fixed label is looked for, since the rest of the text differs from process to
    // process.
    EXPECT_NE(bytesOf(*buffer).find("Name:"), std::string::npos);
}

TEST_F(SharedBufferFile, RefusesWhatIsNoReadableFile) {
    std::string file = writeFile("file", "x");
    // Six units with a zero in the middle. A C path call would stop at the zero and see just
    // "/tmp", so the length passed to String matters.
    UChar withNul[] = {'/', 't', 'm', 'p', 0, '/'};
    for (const String& bad : {String(), String(""), String((m_dir + "/missing").c_str()),
                              String(m_dir.c_str()), String(withNul, 6)})
        EXPECT_FALSE(SharedBuffer::createWithContentsOfFile(bad));
    // Root may read a file whatever its mode bits say, so the check holds only for other users.
    if (geteuid()) {
        chmod(file.c_str(), 0);
        EXPECT_FALSE(SharedBuffer::createWithContentsOfFile(file.c_str()));
    }
}

TEST_F(SharedBufferFile, RefusesFifosAndDevicesWithoutWaiting) {
    // Opening a FIFO with no writer used to block for good, and /dev/zero never ends.
    std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(SharedBuffer::createWithContentsOfFile(fifo.c_str()));
    EXPECT_FALSE(SharedBuffer::createWithContentsOfFile("/dev/zero"));
}

} // namespace
