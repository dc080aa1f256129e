// The SDL port's video driver against the recorder of the target-OS stand-in.
#include "AllocationFaults.h"

#include "sdl/drovanvideo.h"
#include "targetos/Recorder.h"
#include "targetos/sdl_port.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using TargetOS::Call;
using TargetOS::recorder;

namespace {

// Skin height the recorder reports unless a test sets another. The driver adds it and 4 to a
// mode's height, and 9 to its width: 320 x 200 needs a window of 329 x 226.
constexpr int kSkin = 22;

// Names alone, in call order, so one comparison with a full list also fails on an extra, missing
// or misplaced system call.
std::vector<std::string> callNames() {
    std::vector<std::string> names;
    for (const Call& call : recorder().calls())
        names.push_back(call.name);
    return names;
}

// The recorder keeps arguments as int64_t. Going through intptr_t sign-extends a 32-bit pointer,
// so both sides of a comparison must be widened this way.
int64_t address(const void* pointer) {
    return int64_t(reinterpret_cast<intptr_t>(pointer));
}

// The window exists once per process: the first mode of the process creates it and every later
// mode only resizes it. This environment sets that first mode before any test runs, so each
// test, whatever runs before it, meets a window that exists; what the first mode did is kept
// here for the tests that check it.
struct FirstWindow {
    std::vector<Call> callsOfEarlyCaption; // SetCaption before any mode
    std::vector<Call> callsOfFirstMode;
    std::vector<Call> callsOfSecondMode;
    TargetOS::Window window; // after the first mode
    bool firstModeReturnedSurface = false;
    // Only a value to compare with the recorded putimage argument: the second mode may move the
    // buffer and SetUp frees it, so it must not be dereferenced.
    const void* pixels = nullptr; // the surface's pixels after the first mode
};

// A local static is built at first use, so neither the environment nor a test depends on the order
// in which static objects are initialised.
FirstWindow& firstWindow() {
    static FirstWindow record;
    return record;
}

class FirstWindowEnvironment : public ::testing::Environment {
public:
    // The order matters: the caption comes before any mode, the skin height is set before the
    // first mode asks for it, and the call list is cleared between steps so each record holds the
    // calls of one step. A fatal failure here keeps gtest from running the tests at all.
    void SetUp() override {
        FirstWindow& record = firstWindow();
        recorder().reset();
        recorder().setSkinHeight(kSkin);
        SDL_VideoDevice* device = drovideo_bootstrab.create(0);
        ASSERT_NE(device, nullptr);
        SDL_Surface surface = {};

        device->SetCaption(device, "Early caption", nullptr);
        record.callsOfEarlyCaption = recorder().calls();

        recorder().clearCalls();
        // Stored instead of asserted, so a refused first mode is reported by the test that checks
        // it.
        record.firstModeReturnedSurface =
            device->SetVideoMode(device, &surface, 320, 200, 24, SDL_SWSURFACE) == &surface;
        record.callsOfFirstMode = recorder().calls();
        record.window = recorder().window();
        record.pixels = surface.pixels;

        recorder().clearCalls();
        device->SetVideoMode(device, &surface, 640, 480, 24, SDL_SWSURFACE);
        record.callsOfSecondMode = recorder().calls();

        // The same order as the fixture's TearDown. The surface holds the pixels of the second
        // mode by now, and they have to be freed here because deleting the device leaves them
        // alone.
        device->VideoQuit(device);
        std::free(surface.pixels); // the screen surface owns them
        device->DeleteDevice(device);
        recorder().reset();
    }
};

// The initialiser runs before main, so the environment is registered before RUN_ALL_TESTS starts.
// gtest takes ownership and deletes it; the variable exists only to make the call happen.
[[maybe_unused]] const auto* const s_environment =
    ::testing::AddGlobalTestEnvironment(new FirstWindowEnvironment);

// The caption set early makes no call, yet it is the title of the window once the first mode
// defines it, so the driver has to hold on to it until then.
TEST(DrovanVideoFirstWindow, EarlyCaptionIsKeptWithoutASystemCall) {
    EXPECT_TRUE(firstWindow().callsOfEarlyCaption.empty());
    EXPECT_EQ(firstWindow().window.caption, "Early caption");
}

// The expected sequence is the event mask, then a redraw bracket: window_redraw(1), the skin
// height the definition needs, the window, the frame, window_redraw(2). Putting the image before
// the definition would leave it without a window to go to.
TEST(DrovanVideoFirstWindow, FirstModeDefinesTheWindowOnceAndShowsTheFrame) {
    const FirstWindow& record = firstWindow();
    ASSERT_TRUE(record.firstModeReturnedSurface);
    std::vector<std::string> names;
    for (const Call& call : record.callsOfFirstMode)
        names.push_back(call.name);
    EXPECT_EQ(names, (std::vector<std::string>{"__drovan__set_bitfield_for_wanted_events",
                                               "__drovan__window_redraw", "skin_height",
                                               "__drovan__define_window", "__drovan__putimage",
                                               "__drovan__window_redraw"}));
    // EXPECT_EQ lets the test go on after a mismatch, so the size is asserted before the calls are
    // indexed.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(record.callsOfFirstMode[0].arguments, (std::vector<int64_t>{0x27}));
    EXPECT_EQ(record.callsOfFirstMode[1].arguments, (std::vector<int64_t>{1}));
    // Only the first six arguments are compared; the title is checked through the call's text.
    const Call& define = record.callsOfFirstMode[3];
    EXPECT_EQ(std::vector<int64_t>(define.arguments.begin(), define.arguments.begin() + 6),
              (std::vector<int64_t>{1, 1, 320 + 9, 200 + kSkin + 4, 0x34000000, 0}));
    EXPECT_EQ(define.text, "Early caption");
    EXPECT_EQ(record.callsOfFirstMode[4].arguments,
              (std::vector<int64_t>{0, 0, 320, 200, address(record.pixels)}));
    EXPECT_EQ(record.callsOfFirstMode[5].arguments, (std::vector<int64_t>{2}));
    EXPECT_EQ(record.window.wantedEvents, 0x27u);
    // The calls with 1 and 2 form one redraw, not two.
    EXPECT_EQ(record.window.redraws, 1);
}

// No event mask, definition or image this time. A position of -1, -1 leaves the window where it
// is, and 640 x 480 becomes 649 x 506.
TEST(DrovanVideoFirstWindow, SecondModeOnlyResizesTheWindow) {
    std::vector<std::string> names;
    for (const Call& call : firstWindow().callsOfSecondMode)
        names.push_back(call.name);
    ASSERT_EQ(names, (std::vector<std::string>{"skin_height", "move_window"}));
    const Call& move = firstWindow().callsOfSecondMode[1];
    EXPECT_EQ(move.function, 67);
    EXPECT_EQ(move.arguments, (std::vector<int64_t>{-1, -1, 640 + 9, 480 + kSkin + 4}));
}

TEST(DrovanVideoBootstrap, NamesTheDriverAndFillsTheDeviceRecord) {
    EXPECT_STREQ(drovideo_bootstrab.name, "drovanos");
    EXPECT_STREQ(drovideo_bootstrab.desc, "DrovanOS Device Driver");
    EXPECT_EQ(drovideo_bootstrab.available(), 1);
    EXPECT_STREQ(def_title, "SorvikOS SDL App");

    SDL_VideoDevice* device = drovideo_bootstrab.create(5);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->SetVideoMode, DrovanOS_SetVideoMode);
    EXPECT_EQ(device->SetColors, DrovanOS_SetColors);
    // Stays null until a mode is set, since there is no frame to show before that;
    // ModeSetsSurfaceBufferAndRowTable checks that a mode fills it in.
    EXPECT_EQ(device->UpdateRects, nullptr);
    EXPECT_EQ(device->VideoQuit, DrovanOS_VideoQuit);
    EXPECT_EQ(device->SetCaption, DrovanOS_SetCaption);
    EXPECT_EQ(device->FreeWMCursor, SorvikOS_FreeWMCursor);
    EXPECT_EQ(device->CreateWMCursor, SorvikOS_CreateWMCursor);
    EXPECT_EQ(device->ShowWMCursor, SorvikOS_ShowWMCursor);
    EXPECT_EQ(device->CheckMouseMode, SorvikOS_CheckMouseMode);
    EXPECT_EQ(device->InitOSKeymap, DrovanOS_InitOSKeymap);
    EXPECT_EQ(device->PumpEvents, DrovanOS_PumpEvents);
    // For these operations the test checks only that they are set, not which function each one is.
    for (bool filled : {device->VideoInit != nullptr, device->ListModes != nullptr,
                        device->AllocHWSurface != nullptr, device->LockHWSurface != nullptr,
                        device->UnlockHWSurface != nullptr, device->FlipHWSurface != nullptr,
                        device->FreeHWSurface != nullptr, device->DeleteDevice != nullptr})
        EXPECT_TRUE(filled);
    ASSERT_NE(device->hidden, nullptr);
    // Compares addresses: a new device points at the default title itself, not at a copy.
    EXPECT_EQ(device->hidden->caption, def_title);
    EXPECT_EQ(device->hidden->pixel_buffer, nullptr);
    EXPECT_EQ(device->hidden->rows, nullptr);
    EXPECT_EQ(device->hidden->width, 0);
    EXPECT_EQ(device->hidden->height, 0);
    device->DeleteDevice(device);
}

// Creation allocates twice. With 0 the first allocation fails; with 1 the countdown lets the first
// pass, drops to 0 and fails the second. The scope ends with each round, and clearing the error
// stops the first round's message from satisfying the second.
TEST(DrovanVideoBootstrap, CreationWithoutMemoryReportsItAndLeavesNothing) {
    for (int failing : {0, 1}) {
        SDL_ClearError();
        AllocationFaults::Scope fault(failing);
        EXPECT_EQ(drovideo_bootstrab.create(0), nullptr) << "allocation " << failing;
        EXPECT_STREQ(SDL_GetError(), "Out of memory");
    }
}

// Each test gets a fresh device, an empty surface and a reset recorder, but the process-wide fact
// that the window exists carries over from the environment. A mode set here therefore resizes the
// window and does not define it.
class DrovanVideo : public ::testing::Test {
protected:
    void SetUp() override {
        recorder().reset();
        recorder().setSkinHeight(kSkin);
        m_device = drovideo_bootstrab.create(0);
        ASSERT_NE(m_device, nullptr);
    }

    // In the core's order: video quit, the screen surface's pixels, then the device.
    void TearDown() override {
        // A failure that is armed but not yet reached would hit the next allocation on this
        // thread, perhaps in another test.
        AllocationFaults::disarm();
        // Null when creation failed or when a test deleted the device itself. The pixels are still
        // freed in that case, and free accepts the null of a test that set no mode.
        if (m_device)
            m_device->VideoQuit(m_device);
        std::free(m_surface.pixels);
        if (m_device)
            m_device->DeleteDevice(m_device);
        recorder().reset();
    }

    // Returns &m_surface on success and null when the mode is refused. The same surface goes in
    // each time, as the driver reuses the buffer it already has; 24 is the one depth it accepts.
    SDL_Surface* setMode(int width, int height, int bpp = 24, Uint32 flags = SDL_SWSURFACE) {
        return m_device->SetVideoMode(m_device, &m_surface, width, height, bpp, flags);
    }

    // Draws a pattern that differs in every byte of a small frame, through the row table.
    void paint(uint8_t seed) {
        // Needs a mode, because the row table is null before one. Rows start 31 apart, so bytes
        // stay distinct while a row has at most 31 of them and the largest offset is below 256: a
        // 7 x 5 frame ends at 4 * 31 + 20 = 144. Larger frames repeat values.
        for (int y = 0; y < m_surface.h; ++y)
            for (int x = 0; x < m_surface.w * 3; ++x)
                m_device->hidden->rows[y][x] = uint8_t(seed + y * 31 + x);
    }

    // A copy, so it can still be compared after a later mode has moved or freed the buffer.
    std::vector<uint8_t> frame() const {
        const auto* bytes = static_cast<const uint8_t*>(m_surface.pixels);
        return std::vector<uint8_t>(bytes, bytes + size_t(m_surface.pitch) * m_surface.h);
    }

    // What a mode set leaves behind: the surface, the private block, its rows and the frame.
    struct ModeState {
        // The two structs hold pointers only, so the row table and the pixels are copied by
        // content as well; a write through an unchanged pointer would otherwise go unnoticed.
        SDL_Surface surface;
        SDL_PrivateVideoData hidden;
        std::vector<Uint8*> rows;
        std::vector<uint8_t> pixels;
    };

    ModeState modeState() const {
        const SDL_PrivateVideoData& hidden = *m_device->hidden;
        return {m_surface, hidden, std::vector<Uint8*>(hidden.rows, hidden.rows + hidden.height),
                frame()};
    }

    // The structs are compared with their pointers, so a buffer or row table that was moved fails
    // here even if its content is equal.
    void expectModeKept(const ModeState& before) const {
        const ModeState now = modeState();
        EXPECT_EQ(std::memcmp(&now.surface, &before.surface, sizeof now.surface), 0);
        EXPECT_EQ(std::memcmp(&now.hidden, &before.hidden, sizeof now.hidden), 0);
        EXPECT_EQ(now.rows, before.rows);
        EXPECT_EQ(now.pixels, before.pixels);
    }

    SDL_VideoDevice* m_device = nullptr;
    SDL_Surface m_surface = {};
};

TEST_F(DrovanVideo, VideoInitOffersTwentyFourBitsInAWindow) {
    SDL_PixelFormat format = {};
    format.BitsPerPixel = 8;
    format.BytesPerPixel = 1;
    EXPECT_EQ(m_device->VideoInit(m_device, &format), 0);
    EXPECT_EQ(format.BitsPerPixel, 24);
    EXPECT_EQ(format.BytesPerPixel, 3);
    EXPECT_EQ(m_device->info.hw_available, 0u);
    EXPECT_EQ(m_device->info.wm_available, 1u);
    EXPECT_EQ(m_device->info.video_mem, 0x200000u);

    for (int bits : {8, 16, 24, 32}) {
        format.BitsPerPixel = Uint8(bits);
        // In SDL 1.2 a list of -1 means that any size will do, and null means that the depth has
        // no mode at all.
        SDL_Rect** modes = m_device->ListModes(m_device, &format, SDL_SWSURFACE);
        EXPECT_EQ(modes, bits == 24 ? reinterpret_cast<SDL_Rect**>(-1) : nullptr) << bits;
    }
}

TEST_F(DrovanVideo, TheOperationsWithoutWork) {
    SDL_Surface other = {};
    EXPECT_EQ(m_device->SetColors(m_device, 0, 0, nullptr), 0);
    // -1 tells the core that there is no hardware surface to be had, while locking succeeds
    // because a software surface needs no lock.
    EXPECT_EQ(m_device->AllocHWSurface(m_device, &other), -1);
    EXPECT_EQ(m_device->LockHWSurface(m_device, &other), 0);
    m_device->UnlockHWSurface(m_device, &other);
    m_device->FreeHWSurface(m_device, &other);
    DrovanOS_FinalQuit();
    EXPECT_TRUE(recorder().calls().empty());
}

TEST_F(DrovanVideo, ModeSetsSurfaceBufferAndRowTable) {
    ASSERT_EQ(setMode(7, 5, 24, SDL_SWSURFACE | SDL_RESIZABLE), &m_surface);
    EXPECT_EQ(m_surface.flags, Uint32(SDL_SWSURFACE | SDL_RESIZABLE));
    EXPECT_EQ(m_surface.w, 7);
    EXPECT_EQ(m_surface.h, 5);
    // 7 pixels of 3 bytes, with no padding to a multiple of 4. The rows are therefore 21 bytes
    // apart, and frame() holds nothing but pixels.
    EXPECT_EQ(m_surface.pitch, 21);
    const SDL_PrivateVideoData* hidden = m_device->hidden;
    EXPECT_EQ(m_surface.pixels, hidden->pixel_buffer);
    EXPECT_EQ(hidden->width, 7);
    EXPECT_EQ(hidden->height, 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(hidden->rows[row], hidden->pixel_buffer + row * 21) << row;
    EXPECT_NE(m_device->UpdateRects, nullptr);

    // A larger mode reallocates: what was drawn stays until the program draws again.
    paint(3);
    // The bytes are kept in linear order, not by row: the 105 bytes of the 7 x 5 frame lead the
    // new 216, but with a pitch of 27 the old second row now begins inside the first.
    const std::vector<uint8_t> before = frame();
    ASSERT_EQ(setMode(9, 8), &m_surface);
    EXPECT_EQ(m_surface.pitch, 27);
    EXPECT_EQ(m_surface.pixels, hidden->pixel_buffer);
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(hidden->rows[row], hidden->pixel_buffer + row * 27) << row;
    EXPECT_EQ(std::memcmp(m_surface.pixels, before.data(), before.size()), 0);
}

TEST_F(DrovanVideo, LaterModeMovesAndResizesTheWindowInPlace) {
    ASSERT_EQ(setMode(100, 50), &m_surface);
    DrovanOS_SDL_RepaintWnd(); // the window as the OS shows it after its redraw request
    // Differs from the height the window was defined with, so the result shows that each mode asks
    // again: 120 + 17 + 4 = 141, where a remembered 22 would give 146.
    recorder().setSkinHeight(17);
    recorder().clearCalls();

    ASSERT_EQ(setMode(300, 120), &m_surface);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"skin_height", "move_window"}));
    EXPECT_EQ(recorder().calls("move_window")[0].arguments,
              (std::vector<int64_t>{-1, -1, 309, 141}));
    const TargetOS::Window window = recorder().window();
    EXPECT_EQ(window.x, 1);
    EXPECT_EQ(window.y, 1);
    EXPECT_EQ(window.width, 309);
    EXPECT_EQ(window.height, 141);
    // The one redraw is that of the repaint before the mode change; the resize adds none itself.
    EXPECT_EQ(window.redraws, 1);
}

TEST_F(DrovanVideo, RefusedModesChangeNothing) {
    ASSERT_EQ(setMode(4, 3), &m_surface);
    paint(9);
    const ModeState before = modeState();
    recorder().clearCalls();

    struct Case {
        int width, height, bpp;
        const char* error; // null: the depth alone is refused, with no message of the driver's
    };
    const Case cases[] = {
        {320, 200, 32, nullptr},
        {320, 200, 16, nullptr},
        {0, 200, 24, "Invalid video mode size 0x200"},
        {320, 0, 24, "Invalid video mode size 320x0"},
        {-8, 200, 24, "Invalid video mode size -8x200"},
        {320, -1, 24, "Invalid video mode size 320x-1"},
        {21846, 1, 24, "Invalid video mode size 21846x1"}, // pitch 65538 does not fit 16 bits
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a depth refused without a message is seen to leave the error
        // empty and no case passes on the message of the one before.
        SDL_ClearError();
        EXPECT_EQ(setMode(c.width, c.height, c.bpp), nullptr) << c.width << "x" << c.height;
        EXPECT_STREQ(SDL_GetError(), c.error ? c.error : "");
    }
    expectModeKept(before);
    EXPECT_TRUE(recorder().calls().empty());

    // The widest mode: 21845 * 3 = 65535 just fits the 16-bit pitch. It also shows that the
    // refusals did not leave the driver stuck.
    ASSERT_EQ(setMode(21845, 1), &m_surface);
    EXPECT_EQ(m_surface.pitch, 65535);
}

#if SIZE_MAX == UINT32_MAX
// Only a 32-bit address space is too small for a mode the 16-bit pitch allows.
TEST_F(DrovanVideo, ModeBeyondTheAddressSpaceIsRefused) {
    ASSERT_EQ(setMode(4, 3), &m_surface);
    paint(11);
    const ModeState before = modeState();
    // Counted right before the refusals, so a row table allocated for a refused mode and not
    // released would show as a higher number at the end. Cut to 32 bits, the first case would ask
    // for only 65534 bytes.
    const long blocks = AllocationFaults::liveBlocks();
    recorder().clearCalls();

    struct Case {
        int width, height;
        const char* error;
    };
    const Case cases[] = {
        {21845, 65538, "Invalid video mode size 21845x65538"}, // pitch x height is 2^32 + 65534
        {21845, INT_MAX, "Invalid video mode size 21845x2147483647"},
        {1, 1 << 30, "Invalid video mode size 1x1073741824"}, // the row table alone is 2^32 bytes
    };
    for (const Case& c : cases) {
        SDL_ClearError();
        EXPECT_EQ(setMode(c.width, c.height), nullptr) << c.width << "x" << c.height;
        EXPECT_STREQ(SDL_GetError(), c.error);
    }
    expectModeKept(before);
    EXPECT_EQ(AllocationFaults::liveBlocks(), blocks);
    EXPECT_TRUE(recorder().calls().empty());
}
#endif

TEST_F(DrovanVideo, ModeWithoutMemoryKeepsThePreviousBufferAndRows) {
    ASSERT_EQ(setMode(6, 4), &m_surface);
    paint(40);
    const ModeState before = modeState();
    recorder().clearCalls();

    // When the second allocation fails the new row table already exists, so the old table has to
    // stay in place until both have succeeded.
    for (int failing : {0, 1}) { // the new row table, then the buffer
        SDL_ClearError();
        AllocationFaults::Scope fault(failing);
        EXPECT_EQ(setMode(50, 40), nullptr) << "allocation " << failing;
        EXPECT_STREQ(SDL_GetError(), "Out of memory");
    }
    expectModeKept(before);
    EXPECT_TRUE(recorder().calls().empty());
}

TEST_F(DrovanVideo, UpdateWithRectanglesShowsTheWholeFrame) {
    ASSERT_EQ(setMode(5, 4), &m_surface);
    paint(1);
    recorder().clearCalls();
    SDL_Rect corner = {0, 0, 1, 1}; // the driver shows everything whatever the rectangles say
    m_device->UpdateRects(m_device, 1, &corner);
    ASSERT_EQ(recorder().count("__drovan__putimage"), 1u);
    EXPECT_EQ(recorder().calls("__drovan__putimage")[0].arguments,
              (std::vector<int64_t>{0, 0, 5, 4, address(m_surface.pixels)}));
    TargetOS::Image image = recorder().image();
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 4);
    EXPECT_EQ(image.bytes, frame());

    // With no rectangles nothing is put, so the recorder still holds the earlier image, which
    // differs from the frame just painted. The null array must not be read in this case.
    paint(77);
    m_device->UpdateRects(m_device, 0, nullptr);
    EXPECT_EQ(recorder().count("__drovan__putimage"), 1u);
    EXPECT_NE(recorder().image().bytes, frame());
}

TEST_F(DrovanVideo, FlipPutsTheSurface) {
    ASSERT_EQ(setMode(3, 6), &m_surface);
    paint(200);
    recorder().clearCalls();
    EXPECT_EQ(m_device->FlipHWSurface(m_device, &m_surface), 0);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"__drovan__putimage"}));
    EXPECT_EQ(recorder().image().bytes, frame());
}

TEST_F(DrovanVideo, RedrawRequestRepaintsWindowAndFrame) {
    ASSERT_EQ(setMode(8, 2), &m_surface);
    m_device->SetCaption(m_device, "Game", nullptr);
    paint(5);
    recorder().setPumpHook([](SDL_VideoDevice*) { DrovanOS_SDL_RepaintWnd(); });
    recorder().clearCalls();

    m_device->PumpEvents(m_device);
    // The sequence of the first mode without the event mask, which is set only once, preceded by
    // the pump itself.
    EXPECT_EQ(callNames(),
              (std::vector<std::string>{"DrovanOS_PumpEvents", "__drovan__window_redraw",
                                        "skin_height", "__drovan__define_window",
                                        "__drovan__putimage", "__drovan__window_redraw"}));
    const TargetOS::Window window = recorder().window();
    EXPECT_EQ(window.x, 1);
    EXPECT_EQ(window.y, 1);
    EXPECT_EQ(window.width, 8 + 9);
    EXPECT_EQ(window.height, 2 + kSkin + 4);
    EXPECT_EQ(window.style, 0x34000000u);
    EXPECT_EQ(window.caption, "Game");
    EXPECT_EQ(window.redraws, 1);
    EXPECT_EQ(recorder().image().bytes, frame());
}

TEST_F(DrovanVideo, CaptionOnceTheWindowExistsIsShownAtOnce) {
    ASSERT_EQ(setMode(10, 10), &m_surface);
    recorder().clearCalls();
    // Static because the driver stores the pointer and not the text, as the address comparison
    // below shows; a caption has to outlive its use by the device.
    static const char title[] = "Later caption";
    m_device->SetCaption(m_device, title, "icon");
    const std::vector<Call> captions = recorder().calls("set_caption");
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0].function, 71);
    EXPECT_EQ(captions[0].subfunction, 1);
    EXPECT_EQ(captions[0].text, title);
    EXPECT_EQ(m_device->hidden->caption, title);
    EXPECT_EQ(recorder().window().caption, title);
}

TEST_F(DrovanVideo, SkinHeightComesFromTheSystem) {
    recorder().setSkinHeight(31);
    EXPECT_EQ(get_skinh(), 31);
    EXPECT_EQ(recorder().count("skin_height"), 1u);
}

TEST_F(DrovanVideo, DeletedDeviceLeavesNothingToRepaint) {
    ASSERT_EQ(setMode(16, 16), &m_surface);
    // The repaint finds its device through the driver's own record, so deletion has to clear that
    // record or the repaint would touch freed memory.
    m_device->DeleteDevice(m_device);
    // Keeps TearDown from quitting and deleting the device a second time; it still frees the
    // pixels.
    m_device = nullptr;
    recorder().clearCalls();
    DrovanOS_SDL_RepaintWnd();
    EXPECT_TRUE(recorder().calls().empty());
}

// --- Cursors ----------------------------------------------------------------------------------

// SDL's monochrome cursor bits for sides of up to 32: data and mask, rows of width / 8 bytes.
struct CursorBits {
    // 32 rows of 32 / 8 = 4 bytes make 128. A 64 x 64 cursor would need 512, so the driver has to
    // refuse a size before it reads the bits.
    std::array<Uint8, 128> data = {};
    std::array<Uint8, 128> mask = {};
};

TEST_F(DrovanVideo, CursorSizesAreMultiplesOfEightUpToThirtyTwo) {
    struct Case {
        int width, height;
        bool accepted;
    };
    const Case cases[] = {
        {8, 8, true},    {16, 16, true},  {32, 32, true},  {32, 8, true},   {8, 24, true},
        {12, 16, false}, {16, 12, false}, {40, 8, false},  {8, 40, false},  {33, 32, false},
        {32, 33, false}, {7, 8, false},   {64, 64, false}, {16, 15, false},
    };
    CursorBits bits;
    for (const Case& c : cases) {
        recorder().clearCalls();
        WMcursor* cursor = m_device->CreateWMCursor(m_device, bits.data.data(), bits.mask.data(),
                                                    c.width, c.height, 0, 0);
        EXPECT_EQ(cursor != nullptr, c.accepted) << c.width << "x" << c.height;
        // A refused size never reaches the system; each accepted one loads exactly one cursor,
        // which is freed at once so that the final count can be zero.
        EXPECT_EQ(recorder().count("load_cursor"), c.accepted ? 1u : 0u);
        if (cursor)
            m_device->FreeWMCursor(m_device, cursor);
    }
    EXPECT_EQ(recorder().cursorCount(), 0);
}

TEST_F(DrovanVideo, CursorImageFromMaskAndData) {
    CursorBits bits;
    // 16 x 16: two bytes a row, most significant bit first.
    bits.mask[0] = 0xF0; // row 0, columns 0-7: 0-3 drawn
    bits.mask[1] = 0x0F; //        columns 8-15: 12-15 drawn
    bits.data[0] = 0xC0; //        0-1 black, 2-3 white
    bits.data[1] = 0x03; //        12-13 white, 14-15 black
    bits.mask[2] = 0xFF; // row 1: all drawn
    bits.mask[3] = 0xFF;
    bits.data[3] = 0x80; //        only column 8 black
    bits.data[4] = 0xFF; // row 2: data without mask stays transparent
    WMcursor* cursor =
        m_device->CreateWMCursor(m_device, bits.data.data(), bits.mask.data(), 16, 16, 3, 5);
    ASSERT_NE(cursor, nullptr);

    // The cursor pointer is the system's handle in disguise, not the address of an object, so it
    // must be converted back and never dereferenced.
    const auto handle = drovan_cursor_t(reinterpret_cast<uintptr_t>(cursor));
    const std::optional<TargetOS::Cursor> loaded = recorder().cursor(handle);
    ASSERT_TRUE(loaded);
    // The hot spot is packed above the mode word: x = 3 in the top byte, y = 5 in the next, and 2
    // in the low half, as for a cursor with its hot spot at 0, 0.
    EXPECT_EQ(loaded->mode, 0x03050002u);
    EXPECT_EQ(loaded->hotX(), 3);
    EXPECT_EQ(loaded->hotY(), 5);

    constexpr uint32_t B = 0xFF000000, W = 0xFFFFFFFF, T = 0;
    // The system image is 32 x 32 whatever the cursor's size. A 16 x 16 cursor fills the top left
    // corner, so its second row starts at index 32, not 16, and the rest stays transparent.
    std::vector<uint32_t> expected(32 * 32, T);
    const uint32_t row0[16] = {B, B, W, W, T, T, T, T, T, T, T, T, W, W, B, B};
    const uint32_t row1[16] = {W, W, W, W, W, W, W, W, B, W, W, W, W, W, W, W};
    std::copy(row0, row0 + 16, expected.begin());
    std::copy(row1, row1 + 16, expected.begin() + 32);
    EXPECT_EQ(loaded->image, expected);
    m_device->FreeWMCursor(m_device, cursor);
}

TEST_F(DrovanVideo, CursorFailuresGiveNoCursor) {
    CursorBits bits;
    bits.mask.fill(0xFF);
    recorder().setCursorLoadFails(true);
    EXPECT_EQ(m_device->CreateWMCursor(m_device, bits.data.data(), bits.mask.data(), 8, 8, 0, 0),
              nullptr);
    recorder().setCursorLoadFails(false);

    recorder().clearCalls();
    // Lasts to the end of the test. The calls were cleared just before, so the count of zero shows
    // that a missing image stops the driver before it loads anything.
    AllocationFaults::Scope fault(0); // the cursor image
    EXPECT_EQ(m_device->CreateWMCursor(m_device, bits.data.data(), bits.mask.data(), 8, 8, 0, 0),
              nullptr);
    EXPECT_EQ(recorder().count("load_cursor"), 0u);
}

TEST_F(DrovanVideo, ShownCursorBecomesTheWindowCursorAndIsDeletedOnFree) {
    CursorBits bits;
    WMcursor* cursor =
        m_device->CreateWMCursor(m_device, bits.data.data(), bits.mask.data(), 8, 8, 1, 1);
    ASSERT_NE(cursor, nullptr);
    const auto handle = drovan_cursor_t(reinterpret_cast<uintptr_t>(cursor));
    EXPECT_EQ(m_device->ShowWMCursor(m_device, cursor), 1);
    EXPECT_EQ(recorder().window().cursor, handle);
    m_device->FreeWMCursor(m_device, cursor);
    const std::vector<Call> deletes = recorder().calls("delete_cursor");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].arguments, (std::vector<int64_t>{handle}));
    EXPECT_FALSE(recorder().cursor(handle));
}

// The transparent cursor is made at the first hide and its handle kept, so the second hide only
// sets it again.
TEST_F(DrovanVideo, HidingThePointerMakesTheInvisibleCursorOnce) {
    EXPECT_EQ(m_device->ShowWMCursor(m_device, nullptr), 1);
    EXPECT_EQ(m_device->ShowWMCursor(m_device, nullptr), 1);
    const std::vector<Call> loads = recorder().calls("load_cursor");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].arguments[1], 2);
    const std::vector<Call> shows = recorder().calls("set_cursor");
    ASSERT_EQ(shows.size(), 2u);
    const auto invisible = drovan_cursor_t(shows[0].arguments[0]);
    EXPECT_EQ(shows[1].arguments[0], invisible);
    const std::optional<TargetOS::Cursor> loaded = recorder().cursor(invisible);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->image, std::vector<uint32_t>(32 * 32, 0));
    EXPECT_EQ(recorder().window().cursor, invisible);

    // Video quit deletes it once; the next hide makes a new one.
    m_device->VideoQuit(m_device);
    // The second quit must find no handle: the first has to forget the cursor it deleted, or the
    // same handle would be deleted twice and the next hide would set a dead one.
    m_device->VideoQuit(m_device);
    EXPECT_EQ(recorder().calls("delete_cursor").size(), 1u);
    EXPECT_EQ(recorder().cursorCount(), 0);
    EXPECT_EQ(m_device->ShowWMCursor(m_device, nullptr), 1);
    EXPECT_EQ(recorder().count("load_cursor"), 2u);
}

TEST_F(DrovanVideo, HidingWithoutAnInvisibleCursorSetsNothingAndTriesAgain) {
    {
        // The inner block ends the armed failure before the load failure is tried, so the two
        // causes are tested apart.
        AllocationFaults::Scope fault(0); // the cursor image
        EXPECT_EQ(m_device->ShowWMCursor(m_device, nullptr), 1);
    }
    EXPECT_EQ(recorder().count("load_cursor"), 0u);

    recorder().setCursorLoadFails(true);
    EXPECT_EQ(m_device->ShowWMCursor(m_device, nullptr), 1);
    EXPECT_EQ(recorder().count("load_cursor"), 1u);
    // A failed load gives no handle, and none is passed on to set_cursor. ShowWMCursor returns 1
    // even so, and since the failure is not remembered the next hide loads again.
    EXPECT_EQ(recorder().count("set_cursor"), 0u);

    recorder().setCursorLoadFails(false);
    EXPECT_EQ(m_device->ShowWMCursor(m_device, nullptr), 1);
    EXPECT_EQ(recorder().count("load_cursor"), 2u);
    EXPECT_EQ(recorder().count("set_cursor"), 1u);
    EXPECT_NE(recorder().window().cursor, 0u);

    m_device->VideoQuit(m_device);
    const std::vector<Call> deletes = recorder().calls("delete_cursor");
    // One deletion for three attempts: the two that failed left nothing behind to delete.
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_NE(deletes[0].arguments[0], 0);
}

// --- Pointer grab -----------------------------------------------------------------------------

TEST_F(DrovanVideo, GrabbedPointerReturnsToTheCentreOnlyWhenTheWindowIsOnTop) {
    // Odd sides, so that halving them shows the truncation: 160 and 100.
    ASSERT_EQ(setMode(321, 201), &m_surface);
    DrovanOS_SDL_RepaintWnd(); // defines the window at (1, 1)
    recorder().setClientOrigin({0x1234, 0x0156});
    recorder().clearCalls();

    m_device->input_grab = SDL_GRAB_OFF;
    m_device->CheckMouseMode(m_device);
    EXPECT_TRUE(recorder().calls().empty());

    m_device->input_grab = SDL_GRAB_ON;
    // The window's own place in the stack, then the topmost place. The pointer moves only when the
    // two are equal, so 2 of 3 ends after the query.
    recorder().setStackPositions(2, 3); // another window is on top
    m_device->CheckMouseMode(m_device);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"thread_info"}));
    EXPECT_EQ(recorder().calls("thread_info")[0].arguments[1], -1);

    recorder().setStackPositions(3, 3);
    recorder().clearCalls();
    m_device->CheckMouseMode(m_device);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"thread_info", "set_pointer_position"}));
    // Window position, client origin inside the window and half the mode's size add up: 1 + 4660 +
    // 160 = 4821 across and 1 + 342 + 100 = 443 down.
    const int x = 1 + 0x1234 + 160; // 321 / 2, truncated
    const int y = 1 + 0x0156 + 100;
    // Both coordinates travel in one argument, x in the upper 16 bits and y in the lower: 4821 *
    // 65536 + 443 = 315949499.
    EXPECT_EQ(recorder().calls("set_pointer_position")[0].arguments[1], int64_t(x) * 65536 + y);
    EXPECT_EQ(recorder().pointer().x, x);
    EXPECT_EQ(recorder().pointer().y, y);
}

} // namespace
