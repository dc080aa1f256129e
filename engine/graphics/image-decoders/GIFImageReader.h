#pragma once
// GIFImageReader: a resumable parser of GIF 87a and 89a streams with its own LZW decoder. Its
// owner hands it the bytes it has not consumed yet; the reader walks the stream block by block,
// keeps a block that the data cuts in two in a small hold area (colour maps fill in place), and
// calls the owner back with the screen size, every row of colour indices, the end of every
// frame and every stop for want of data. GIFFrameReader is the state of the frame being
// decoded; one is kept and reused from frame to frame.

#include "graphics/image-decoders/GIFImageDecoder.h"
#include "zarn/Assertions.h"
#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"

#include <cstddef>
#include <cstdint>

// LZW codes are at most 12 bits wide; the tables and the stack have room for one entry more
// than the codes can name.
inline constexpr int cMaxLZWBits = 12;
inline constexpr int cLZWTableSize = (1 << cMaxLZWBits) + 1;
// The minimum code size a frame may declare (its codes then start 12 bits wide).
inline constexpr int cMaxLZWMinimumCodeSize = cMaxLZWBits - 1;
// Entries in the largest colour map.
inline constexpr int cMaxColormapSize = 256;

class GIFFrameReader : public Zarn::FastAllocBase, public Noncopyable {
public:
    GIFFrameReader() = default;
    ~GIFFrameReader();

    // What the bits of flags mean.
    static constexpr unsigned cLocalColormap = 1 << 0;
    static constexpr unsigned cProgressiveDisplay = 1 << 1;
    static constexpr unsigned cInterlaced = 1 << 2;
    static constexpr unsigned cTransparent = 1 << 3;

    bool hasFlag(unsigned flag) const { return flags & flag; }
    void setFlag(unsigned flag, bool on) { flags = on ? flags | flag : flags & ~flag; }

    // LZW state, kept between data sub-blocks.
    unsigned char* stackTop = nullptr;
    int dataSize = 0;
    int codeSize = 0;
    int codeMask = 0;
    int clearCode = 0;
    int avail = 0;
    int previousCode = 0;
    unsigned char firstCharacter = 0;
    int bitCount = 0;
    unsigned accumulator = 0;

    // Interlace pass (0 not interlaced, 1-4, 5 done), rows still to come and the row the next
    // one goes to.
    int pass = 0;
    unsigned rowsRemaining = 0;
    unsigned row = 0;

    // The row handed to the client: a stretch of the window below.
    unsigned char* rowBuffer = nullptr;
    unsigned char* rowEnd = nullptr;

    // The frame's colour indices as they arrive. A table entry names the stretch of earlier
    // output that holds its string, which is copied from there, so the window keeps what came
    // since the last clear code and the rows not handed out yet; positions are indices into
    // it, moved down when it drops what lies before.
    unsigned char* window = nullptr;
    size_t windowCapacity = 0;
    uint32_t written = 0;
    // Where the first row not handed out starts, and where the frame's indices end.
    uint32_t rowStart = 0;
    uint32_t frameEnd = 0;
    // No entry's string and not the previous code's lies before this position.
    uint32_t epochStart = 0;
    // Where the previous code's string was output, if it is the string the tables give that
    // code (cNoPosition when not), and its length.
    uint32_t previousPosition = 0;
    uint32_t previousLength = 0;

    unsigned xOffset = 0;
    unsigned yOffset = 0;
    unsigned height = 0;
    unsigned width = 0;

    int transparentIndex = 0;
    // The graphic control's 3-bit value; 4 (an old spelling of restore-to-previous) is kept
    // as 3.
    int disposalMethod = 0;

    // Room for the largest map; size is the entries the current frame declared.
    unsigned char* localColormap = nullptr;
    int localColormapSize = 0;

    unsigned flags = 0;

    int delay = 0;

    // Where an entry's string was output (cNoPosition: not known, so its prefix chain gives it)
    // and the string's length, side by side so that one load brings both.
    struct StringPlace {
        uint32_t position;
        uint32_t length;
    };

    // The LZW tables in one block, at the offsets below: the place of every entry's string,
    // then the prefix (16 bits) and the suffix (a byte) of every entry. A place is read only
    // for codes below the next entry, which were all written since the last clear code; the
    // chain of a corrupt code may reach prefixes and suffixes of codes not made yet, so those
    // two start zeroed (the suffixes again at every frame) and keep what earlier frames left.
    unsigned char* tables = nullptr;
    unsigned char* stack = nullptr;

    static constexpr size_t cPlacesOffset = 0;
    static constexpr size_t cPrefixOffset = cPlacesOffset + sizeof(StringPlace) * cLZWTableSize;
    static constexpr size_t cSuffixOffset = cPrefixOffset + sizeof(uint16_t) * cLZWTableSize;
    static constexpr size_t cTablesSize = cSuffixOffset + cLZWTableSize;
    static constexpr uint32_t cNoPosition = UINT32_MAX;
    // The window opens with the 256 byte values, where the string of every root code lies, so
    // that roots are copied like any other entry; the frame's indices follow from here.
    static constexpr uint32_t cWindowStart = 256;
};

class GIFImageReader : public Zarn::FastAllocBase, public Noncopyable {
public:
    using GIFQuery = Tessaron::GIFImageDecoder::GIFQuery;

    enum State {
        Signature = 0,
        LogicalScreen = 1,
        GlobalColormap = 2,
        BlockIntroducer = 3,
        ImageDescriptor = 4,
        LocalColormap = 5,
        Unused = 6,
        LZWMinimumCodeSize = 7,
        DataSubBlock = 8,
        SubBlockSize = 9,
        ExtensionLabel = 10,
        GraphicControl = 11,
        SkipSubBlockSize = 12,
        SkipSubBlock = 13,
        Done = 14,
        OutOfMemory = 15,
        Error = 16,
        CommentSubBlockSize = 17,
        ApplicationIdentifier = 18,
        LoopingSubBlockSize = 19,
        LoopingSubBlock = 20,
        CommentData = 21,
    };

    // The loop count before any looping extension has been read.
    static constexpr int cLoopCountNotSeen = -2;

    explicit GIFImageReader(Tessaron::GIFImageDecoder* owner = nullptr) : client(owner) {}
    ~GIFImageReader();

    // Parses the bytes after those consumed by earlier calls. False on a fatal error (the
    // stream is corrupt or memory ran out); true otherwise, also when more data is needed.
    // A halt at frame n stops before the descriptor of frame n (counting from 0).
    [[nodiscard]] bool read(const unsigned char* bytes, size_t length, GIFQuery query,
                            unsigned haltAtFrame);
    // Decodes one data sub-block of count bytes: 0, or -1 on corrupt data, -2 when the client
    // could not take a row.
    int do_lzw(const unsigned char* bytes);
    // Hands the finished row to the client and moves to the next row.
    void output_row();

    Tessaron::GIFImageDecoder* client;

    int state = Signature;
    unsigned need = 6;
    unsigned held = 0;
    unsigned char hold[256];

    unsigned char* globalColormap = nullptr;
    int backgroundIndex = 0;
    int version = 0;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    // The first frame's descriptor replaced the screen. A size pass stops at that descriptor and
    // reads it again later, when the screen already fits the frame: the frame must still go to
    // (0, 0) then.
    bool screenFromFirstFrame = false;
    // The first frame's descriptor, or the end of a stream without frames, has fixed the screen
    // and the client has been given it as the size.
    bool screenSettled = false;
    int globalColormapSize = 0;
    int framesDecoded = 0;
    int framesStarted = 0;
    int loopCount = cLoopCountNotSeen;
    // The stream ended at a block of no known type after a whole frame, not at its trailer:
    // what followed was not read.
    bool endedAtUnknownBlock = false;
    int count = 0;
    GIFFrameReader* frameReader = nullptr;

private:
    enum class Step { Continue, Halt, Fail };
    struct Input {
        const unsigned char* next;
        const unsigned char* end;
        size_t left() const { return static_cast<size_t>(end - next); }
    };

    Step dispatch(const unsigned char* block, bool blockWasHeld, Input&, GIFQuery,
                  unsigned haltAtFrame);
    Step logicalScreen(const unsigned char* block, Input&, GIFQuery);
    Step imageDescriptor(const unsigned char* block, bool blockWasHeld, Input&, GIFQuery,
                         unsigned haltAtFrame);
    Step startLZW(int minimumCodeSize);
    Step graphicControl(const unsigned char* block, GIFQuery);
    // Gives the client the screen as the image's size, once.
    [[nodiscard]] bool settleScreen();
    // Copies up to need bytes of the input to where the current state collects them.
    size_t collect(Input&);
    unsigned char* collectTarget();
    void halted(size_t bytesLeft);

    // What a state collects its block into holds it: the colour maps their largest map, the
    // hold area any other block (a sub-block is at most 255 bytes).
    static constexpr unsigned collectCapacity(int forState) {
        return forState == GlobalColormap || forState == LocalColormap ? 3 * cMaxColormapSize
                                                                       : sizeof(hold);
    }
    // Every reading state takes at least one byte; the end and failure states are entered by
    // assignment, not through here.
    void go(unsigned nextNeed, int nextState) {
        ASSERT(nextState >= Signature && nextState <= CommentData && nextState != Unused &&
               nextState != Done && nextState != OutOfMemory && nextState != Error);
        ASSERT(nextNeed && nextNeed <= collectCapacity(nextState));
        need = nextNeed;
        state = nextState;
    }
};
