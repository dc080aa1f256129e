// The host stand-in of the target OS: what the os/ pieces and their tests rely on.
#include "targetos/Recorder.h"
#include "targetos/clib.h"
#include "targetos/game.h"
#include "targetos/sdl_port.h"
#include "targetos/sound.h"
#include "targetos/syscalls.h"
#include "targetos/widgets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <string>
#include <thread>

using namespace TargetOS;

namespace {

// The recorder is shared by the whole test program, so each test starts from a reset one. TearDown
// waits for threads the test started, as one that lived on would write its calls into the next
// test's recording.
class TargetOSTest : public ::testing::Test {
protected:
    void SetUp() override { recorder().reset(); }
    void TearDown() override { EXPECT_TRUE(recorder().waitForThreads(std::chrono::seconds(30))); }
};

// Byte i is shifted up by 8 * i, so the bytes 0x49, 0x01 read as 0x149 = 329. At most 4 bytes fit
// the result; a fifth would shift by 32, which is undefined.
uint32_t le(const uint8_t* block, int offset, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= uint32_t(block[offset + i]) << (8 * i);
    return value;
}

TEST_F(TargetOSTest, ThreadInformationDescribesTheWindowInLittleEndianFields) {
    recorder().setSkinHeight(18);
    __drovan__define_window(1, 1, 329, 222, 0x34000000, 0, "t");
    // A -1 leaves that value alone: the size 329 by 222 survives the move, as the width and height
    // fields show.
    drovan_sys_move_window(40, 50, -1, -1);
    // The two numbers come back by different ways: 3 in the block's stack position field, 7 as the
    // call's return value.
    recorder().setStackPositions(3, 7);

    uint8_t block[DROVAN_THREAD_INFO_SIZE];
    // The filler is nonzero, so the 0 expected at byte 1000 can only come from the call clearing
    // the block.
    std::memset(block, 0xAA, sizeof block);
    EXPECT_EQ(drovan_sys_thread_info(block, DROVAN_THREAD_SELF), 7);
    EXPECT_EQ(le(block, DROVAN_TI_STACK_POSITION, 2), 3u);
    EXPECT_EQ(le(block, DROVAN_TI_IDENTIFIER, 4), recorder().mainIdentifier());
    EXPECT_EQ(le(block, DROVAN_TI_WINDOW_X, 4), 40u);
    EXPECT_EQ(le(block, DROVAN_TI_WINDOW_Y, 4), 50u);
    EXPECT_EQ(le(block, DROVAN_TI_WINDOW_WIDTH, 4), 329u);
    EXPECT_EQ(le(block, DROVAN_TI_WINDOW_HEIGHT, 4), 222u);
    EXPECT_EQ(block[DROVAN_TI_STATE], 0);
    // The client area starts 5 in from the left and one skin height, 18, down. What remains is 329
    // - 9 = 320 wide and 222 - 18 - 4 = 200 high.
    EXPECT_EQ(le(block, DROVAN_TI_CLIENT_X, 4), 5u);
    EXPECT_EQ(le(block, DROVAN_TI_CLIENT_Y, 4), 18u);
    EXPECT_EQ(le(block, DROVAN_TI_CLIENT_WIDTH, 4), 320u);
    EXPECT_EQ(le(block, DROVAN_TI_CLIENT_HEIGHT, 4), 200u);
    EXPECT_EQ(le(block, DROVAN_TI_SLOT, 2), unsigned(recorder().mainSlot()));
    EXPECT_EQ(block[1000], 0) << "the rest of the block is cleared";

    // A slot by number: the main slot is the caller's, unknown slots are free.
    EXPECT_EQ(drovan_sys_thread_info(block, recorder().mainSlot()), 7);
    EXPECT_EQ(le(block, DROVAN_TI_IDENTIFIER, 4), recorder().mainIdentifier());
    drovan_sys_thread_info(block, 200);
    EXPECT_EQ(block[DROVAN_TI_STATE], DROVAN_SLOT_FREE);
    EXPECT_EQ(le(block, DROVAN_TI_SLOT, 2), 200u);
    // An explicit setSlot wins over what the recorder reports for the main slot by itself, so the
    // identifier becomes 0x999.
    recorder().setSlot(recorder().mainSlot(), 0x999, 0);
    drovan_sys_thread_info(block, recorder().mainSlot());
    EXPECT_EQ(le(block, DROVAN_TI_IDENTIFIER, 4), 0x999u);

    const auto calls = recorder().calls("thread_info");
    // The four calls are one for DROVAN_THREAD_SELF, recorded as -1, two for the main slot and one
    // for slot 200.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].function, 9);
    EXPECT_EQ(calls[0].arguments[1], -1);
}

// A thread entry takes no argument and returns nothing, so results travel through these globals.
// They are atomic because the new thread writes them and the test's thread reads them.
std::atomic<int> s_ranInSlot{0};
std::atomic<int> s_ownSlot{0};
std::atomic<uint32_t> s_event[DROVAN_DRIVER_EVENT_WORDS];

// Stores its identifier in s_ranInSlot and its slot in s_ownSlot before it blocks, then copies the
// one event that wakes it and ends by the explicit exit call, which the test counts.
void waitingThread() {
    uint8_t block[DROVAN_THREAD_INFO_SIZE];
    drovan_sys_thread_info(block, DROVAN_THREAD_SELF);
    s_ranInSlot = int(le(block, DROVAN_TI_IDENTIFIER, 4));
    s_ownSlot = int(le(block, DROVAN_TI_SLOT, 2));
    uint32_t event[DROVAN_DRIVER_EVENT_WORDS];
    drovan_sys_wait_driver_event(event);
    for (int i = 0; i < DROVAN_DRIVER_EVENT_WORDS; ++i)
        s_event[i] = event[i];
    __drovan__sys_exit();
}

TEST_F(TargetOSTest, ThreadsRunUntilTheyExitAndDriverEventsWakeThem) {
    static char stack[4096];
    // The stack is passed as the address just past the array, its upper end, and the recording
    // below expects exactly that pointer.
    const int id = drovan_sys_create_thread(waitingThread, stack + sizeof stack);
    ASSERT_GT(id, 0);
    // Nothing makes the thread reach its wait before this post, so an event posted early has to be
    // kept until the thread asks for it.
    recorder().postRefill(4096);
    // The globals are final only once the thread has ended, so this wait must come before the
    // checks on them.
    ASSERT_TRUE(recorder().waitForThreads(std::chrono::seconds(30)));
    EXPECT_EQ(s_ranInSlot, id);
    EXPECT_EQ(s_event[0], SOUND_EVENT_REFILL);
    EXPECT_EQ(s_event[SOUND_EVENT_OFFSET_WORD], 4096u);
    EXPECT_EQ(recorder().pendingDriverEvents(), 0u);

    // The thread learnt its own slot, which reads as free once it ended.
    ASSERT_GT(s_ownSlot, recorder().mainSlot());
    uint8_t block[DROVAN_THREAD_INFO_SIZE];
    // Ending frees the slot but does not wipe it: the identifier of the ended thread can still be
    // read there.
    drovan_sys_thread_info(block, s_ownSlot);
    EXPECT_EQ(block[DROVAN_TI_STATE], DROVAN_SLOT_FREE);
    EXPECT_EQ(le(block, DROVAN_TI_IDENTIFIER, 4), uint32_t(id));
    const auto created = recorder().calls("create_thread");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].function, 51);
    EXPECT_EQ(created[0].subfunction, 1);
    EXPECT_EQ(created[0].arguments[1], int64_t(reinterpret_cast<intptr_t>(stack + sizeof stack)));
    EXPECT_EQ(recorder().count("__drovan__sys_exit"), 1u);

    recorder().setThreadCreationFails(true);
    EXPECT_LT(drovan_sys_create_thread(waitingThread, stack), 0);
    EXPECT_EQ(recorder().liveThreads(), 0);
}

std::atomic<uint32_t> s_offsets[3];

// Takes exactly three events, as many as the test queues; with fewer it would stay blocked. An
// event of another kind stores 0xDEAD, which matches none of the expected offsets.
void refillingThread() {
    for (auto& offset : s_offsets) {
        uint32_t event[DROVAN_DRIVER_EVENT_WORDS];
        drovan_sys_wait_driver_event(event);
        offset = event[0] == SOUND_EVENT_REFILL ? event[SOUND_EVENT_OFFSET_WORD] : 0xDEAD;
    }
}

TEST_F(TargetOSTest, SimulatedDeviceAsksForHalvesOnlyWhilePlaying) {
    sound_buffer_t buffer = 0;
    ASSERT_EQ(CreateBuffer(1 | SOUND_RING_BUFFER, 0, &buffer), 0);
    // These refills are held back until PlayBuffer, unlike postRefill, which needs no playing
    // buffer. The offsets then alternate between the two halves: 0, 4096, 0.
    recorder().addSimulatedRefills(3);
    static char stack[64];
    ASSERT_GT(drovan_sys_create_thread(refillingThread, stack + sizeof stack), 0);
    // The thread waits in 68.14 until the buffer plays; returning from the entry ends it.
    EXPECT_EQ(recorder().liveThreads(), 1);
    ASSERT_EQ(PlayBuffer(buffer, 0), 0);
    ASSERT_TRUE(recorder().waitForThreads(std::chrono::seconds(30)));
    EXPECT_EQ(s_offsets[0], 0u);
    EXPECT_EQ(s_offsets[1], 4096u);
    EXPECT_EQ(s_offsets[2], 0u);
}

TEST_F(TargetOSTest, DrawingLandsInTheClientImage) {
    __drovan__window_redraw(DROVAN_REDRAW_BEGIN);
    __drovan__define_window(1, 1, 29, 30, 0x34000000, 0, "caption");
    // Three bytes make a pixel, lowest colour byte first: 1, 2, 3 reads as 0x030201 at (3, 4), and
    // the last three give 0x0c0b0a at (4, 5).
    const uint8_t pixels[2 * 2 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    __drovan__putimage(3, 4, 2, 2, pixels);
    __drovan__bar(0, 0, 2, 1, 0x123456);
    __drovan__bar(-5, -5, 1, 1, 0xFFFFFF); // wholly outside: nothing drawn
    // The last argument is the length, so 5 keeps just "hello".
    __drovan__write_text(10, 25, 0x800000, "hello world", 5);
    __drovan__window_redraw(DROVAN_REDRAW_END);

    const Image image = recorder().image();
    // The image is as large as the drawing reached, not as the window: 3 + 2 = 5 wide and 4 + 2 =
    // 6 high. The text at (10, 25) is kept as a record and does not enlarge it.
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 6);
    EXPECT_EQ(image.pixel(3, 4), 0x030201u);
    EXPECT_EQ(image.pixel(4, 5), 0x0c0b0au);
    // A bar 2 wide from x = 0 covers columns 0 and 1, so column 2 stays 0.
    EXPECT_EQ(image.pixel(1, 0), 0x123456u);
    EXPECT_EQ(image.pixel(2, 0), 0u);
    ASSERT_EQ(recorder().texts().size(), 1u);
    EXPECT_EQ(recorder().texts()[0].text, "hello");

    const Window window = recorder().window();
    EXPECT_TRUE(window.defined);
    EXPECT_EQ(window.caption, "caption");
    EXPECT_EQ(window.redraws, 1);
    EXPECT_FALSE(window.inRedraw);
    drovan_sys_move_window(-1, -1, 100, -1);
    drovan_sys_set_caption("second");
    EXPECT_EQ(recorder().window().width, 100);
    EXPECT_EQ(recorder().window().height, 30);
    EXPECT_EQ(recorder().window().x, 1);
    EXPECT_EQ(recorder().window().caption, "second");
    // Both coordinates share one number, x in the upper 16 bits and y in the lower 16.
    drovan_sys_set_pointer_position(300 * 65536 + 200);
    EXPECT_EQ(recorder().pointer().x, 300);
    EXPECT_EQ(recorder().pointer().y, 200);
}

TEST_F(TargetOSTest, CursorsAreCopiedAtLoadAndDeletedByHandle) {
    uint32_t image[32 * 32] = {};
    image[33] = 0xFF000000;
    // The hot spot is packed into the top two bytes of the second argument: 0x03 is x = 3 and 0x05
    // is y = 5.
    const drovan_cursor_t cursor = drovan_sys_load_cursor(image, 0x03050002);
    ASSERT_NE(cursor, 0u);
    // Changing the caller's pixel after the load must not reach the stored cursor, which is
    // checked to hold the old value.
    image[33] = 0;
    const auto loaded = recorder().cursor(cursor);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->image[33], 0xFF000000u);
    EXPECT_EQ(loaded->hotX(), 3);
    EXPECT_EQ(loaded->hotY(), 5);
    EXPECT_EQ(drovan_sys_set_cursor(cursor), 0u);
    EXPECT_EQ(recorder().window().cursor, cursor);
    // Deleting the cursor that the window uses also sets the window's handle back to 0, the value
    // that a failed load returns too.
    drovan_sys_delete_cursor(cursor);
    EXPECT_EQ(recorder().cursorCount(), 0);
    EXPECT_EQ(recorder().window().cursor, 0u);

    recorder().setCursorLoadFails(true);
    EXPECT_EQ(drovan_sys_load_cursor(image, 2), 0u);
}

TEST_F(TargetOSTest, SoundBuffersCheckFormatsAndBounds) {
    int version = 0;
    EXPECT_EQ(InitSound(&version), 0);
    sound_buffer_t buffer = 0;
    // A refused format leaves no entry behind: the buffer created next is the one found at
    // soundBuffers()[0].
    EXPECT_NE(CreateBuffer(37 | SOUND_RING_BUFFER, 0, &buffer), 0);
    ASSERT_EQ(CreateBuffer(9 | SOUND_RING_BUFFER, 0, &buffer), 0);
    int size = 0;
    ASSERT_EQ(GetBufferSize(buffer, &size), 0);
    EXPECT_EQ(size, 8192);
    const uint8_t half[4096] = {7};
    // 4096 + 4096 = 8192 just fills the ring, while 4097 + 4096 = 8193 is one byte too many. The
    // refused call is not counted, so refills ends at 1.
    EXPECT_EQ(SetBuffer(buffer, half, 4096, 4096), 0);
    EXPECT_NE(SetBuffer(buffer, half, 4097, 4096), 0) << "past the end of the ring";
    EXPECT_EQ(PlayBuffer(buffer, 0), 0);
    EXPECT_TRUE(recorder().soundBuffers()[0].playing);
    EXPECT_EQ(StopBuffer(buffer), 0);
    EXPECT_EQ(DestroyBuffer(buffer), 0);
    EXPECT_NE(PlayBuffer(buffer, 0), 0) << "destroyed";
    // The entry outlives DestroyBuffer, so its data and counters can still be examined.
    const SoundBuffer state = recorder().soundBuffers()[0];
    EXPECT_TRUE(state.destroyed);
    EXPECT_EQ(state.data[4096], 7);
    EXPECT_EQ(state.refills, 1);

    recorder().setSoundAvailable(false);
    EXPECT_NE(InitSound(&version), 0);
}

TEST_F(TargetOSTest, SdlErrorsAndPortPrintsAreKept) {
    SDL_SetError("Cannot create %s", "audio thread");
    EXPECT_STREQ(SDL_GetError(), "Cannot create audio thread");
    SDL_Error(SDL_ENOMEM);
    EXPECT_STREQ(SDL_GetError(), "Out of memory");
    // The message is cut, not refused: 1023 characters remain of 5000.
    const std::string longText(5000, 'x');
    SDL_SetError("%s", longText.c_str());
    EXPECT_EQ(std::strlen(SDL_GetError()), 1023u);
    // The error text belongs to the thread that set it, so a new thread finds it empty.
    std::thread([] { EXPECT_STREQ(SDL_GetError(), ""); }).join();

    EXPECT_EQ(SDL_printf("obtained size is %d, samples %d\n", 8192, 2048), 36);
    SDL_printf("audio_thread created\n");
    EXPECT_EQ(recorder().printed(), "obtained size is 8192, samples 2048\naudio_thread created\n");

    int pumped = 0;
    // The hook holds a reference to a local counter, so it may run only while this test body does.
    recorder().setPumpHook([&](SDL_VideoDevice*) { ++pumped; });
    DrovanOS_PumpEvents(nullptr);
    EXPECT_EQ(pumped, 1);
}

TEST_F(TargetOSTest, DelayMovesOnlyTheFakeClock) {
    __drovan__delay100(3);
    // A negative delay is recorded but does not turn the clock back: 3 + 0 + 1 = 4.
    __drovan__delay100(-2);
    __drovan__delay100(1);
    EXPECT_EQ(recorder().clock(), 4);
    const auto calls = recorder().calls("__drovan__delay100");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].arguments[0], -2);
}

TEST(TargetOSCharacterClasses, AreTheCLocaleClassesOfAscii) {
    for (int c = -1; c < 300; ++c) {
        // Testing the range first also keeps the <cctype> functions from being called with values
        // above 255, for which they are undefined.
        const bool ascii = c >= 0 && c < 128;
        SCOPED_TRACE(c);
        EXPECT_EQ(bool(drovan_isdigit(c)), ascii && std::isdigit(c));
        EXPECT_EQ(bool(drovan_isxdigit(c)), ascii && std::isxdigit(c));
        EXPECT_EQ(bool(drovan_isalpha(c)), ascii && std::isalpha(c));
        EXPECT_EQ(bool(drovan_isalnum(c)), ascii && std::isalnum(c));
        EXPECT_EQ(bool(drovan_isupper(c)), ascii && std::isupper(c));
        EXPECT_EQ(bool(drovan_islower(c)), ascii && std::islower(c));
        EXPECT_EQ(bool(drovan_isspace(c)), ascii && std::isspace(c));
        EXPECT_EQ(bool(drovan_isblank(c)), ascii && std::isblank(c));
        EXPECT_EQ(bool(drovan_ispunct(c)), ascii && std::ispunct(c));
        EXPECT_EQ(bool(drovan_iscntrl(c)), ascii && std::iscntrl(c));
    }
}

// Slot of a virtual operation in the table of virtual operations (Itanium C++ ABI: a pointer
// to a virtual member holds 1 + the byte offset of its entry).
template <typename Member> size_t slotOf(Member member) {
    // Mirrors the two words of a member pointer. They are copied out by memcpy, as no cast turns a
    // member pointer into an integer, and the assertion stops the build where the sizes differ.
    struct {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    } raw;
    static_assert(sizeof raw == sizeof member);
    std::memcpy(&raw, &member, sizeof raw);
    // With 8-byte pointers, slot 12 is held as 1 + 96 = 97, and (97 - 1) / 8 = 12. The result
    // means nothing for a member that is not virtual.
    return (raw.pointer - 1) / sizeof(void*);
}

// Adding, removing or reordering virtual functions ahead of one of these moves its number and
// fails the test.
TEST_F(TargetOSTest, ApplicationOperationsSitInTheirSlots) {
    EXPECT_EQ(slotOf(&GApplication::insert), 12u);
    EXPECT_EQ(slotOf(&GApplication::setCaption), 19u);
    EXPECT_EQ(slotOf(&GApplication::createWindow), 20u);
    EXPECT_EQ(slotOf(&GApplication::showWindow), 21u);
    EXPECT_EQ(slotOf(&GApplication::run), 22u);
}

TEST_F(TargetOSTest, WidgetsCopyTheirRectangleAndRecordTheirArguments) {
    GRect r = {100, 100, 455, 144};
    auto* app = new GApplication(&r);
    app->setCaption("DrovanOS Media Player");
    // The same rectangle is reused for each widget, so the checks on 455 and 410 pass only if
    // every constructor copied it.
    r = {410, 10, 21, 101};
    app->insert(new GSlider(&r, 1, 0, 255, 128));
    r = {0, 0, 71, 41};
    app->insert(new GTextButton(&r, "Play", 0));
    EXPECT_EQ(app->rect().width, 455);
    ASSERT_EQ(app->widgetCount(), 2);
    EXPECT_EQ(app->widgetAt(0)->rect().x, 410);
    EXPECT_STREQ(app->caption(), "DrovanOS Media Player");
    EXPECT_EQ(app->run(), 0);

    const auto sliders = recorder().calls("GSlider");
    ASSERT_EQ(sliders.size(), 1u);
    // The rectangle's four values come first, then the slider's own arguments in the order they
    // were passed.
    EXPECT_EQ(sliders[0].arguments, (std::vector<int64_t>{410, 10, 21, 101, 1, 0, 255, 128}));
    EXPECT_EQ(recorder().calls("GTextButton")[0].text, "Play");
    const auto calls = recorder().calls();
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[1].name, "GApplication::setCaption");
    // A widget is built before insert is entered, so its construction is recorded ahead of the
    // insert: caption at 1, slider at 2, its insert at 3.
    EXPECT_EQ(calls[3].name, "GApplication::insert");
    EXPECT_EQ(calls[3].text, "GSlider");
    delete app;
}

TEST_F(TargetOSTest, GameRoutinesRecord) {
    ai[1] = 1;
    fs_toggle();
    EXPECT_EQ(recorder().count("fs_toggle"), 1u);
    EXPECT_EQ(ai[1], 1);
    // ai is a global that lives beyond this test, so the value is put back to 0.
    ai[1] = 0;
}

} // namespace
