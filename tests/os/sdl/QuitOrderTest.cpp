// The video driver driven the way the SDL 1.2 core drives it, above all at quit: video quit,
// then the screen surface is freed (its pixels too, unless it carries SDL_PREALLOC), and only
// then the device is deleted. The sanitizer build turns a double free or a leak into a failure;
// the block count of AllocationFaults.h catches a leak in every build.
#include "AllocationFaults.h"

#include "sdl/drovanvideo.h"
#include "targetos/Recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using TargetOS::recorder;

namespace {

// What the core does on the program's calls, reduced to the driver's side of them. The core
// owns the screen surface, its pixel format and the caption text; the driver owns its device.
class CoreReplay {
public:
    // SDL_Init(SDL_INIT_VIDEO): find the driver, create its device, initialise it and make the
    // empty screen surface (no pixels until a mode is set).
    bool init() {
        if (!drovideo_bootstrab.available())
            return false;
        m_device = drovideo_bootstrab.create(0);
        if (!m_device)
            return false;
        SDL_PixelFormat format = {};
        if (m_device->VideoInit(m_device, &format) < 0)
            return false;
        m_screen = static_cast<SDL_Surface*>(std::calloc(1, sizeof(SDL_Surface)));
        m_screen->format = static_cast<SDL_PixelFormat*>(std::malloc(sizeof(SDL_PixelFormat)));
        *m_screen->format = format;
        return true;
    }

    // SDL_SetVideoMode: the driver sets the mode on the screen surface it is given; on failure
    // the core keeps the previous surface.
    SDL_Surface* setVideoMode(int width, int height, int bpp, Uint32 flags) {
        SDL_Surface* mode = m_device->SetVideoMode(m_device, m_screen, width, height, bpp, flags);
        if (mode)
            m_screen = mode;
        return mode;
    }

    // SDL_UpdateRect(screen, 0, 0, 0, 0): the whole screen.
    void updateScreen() {
        SDL_Rect all = {0, 0, Uint16(m_screen->w), Uint16(m_screen->h)};
        m_device->UpdateRects(m_device, 1, &all);
    }

    // SDL_Flip: a hardware surface is flipped, a software one updated whole.
    int flip() {
        if ((m_screen->flags & SDL_HWSURFACE) == SDL_HWSURFACE)
            return m_device->FlipHWSurface(m_device, m_screen);
        updateScreen();
        return 0;
    }

    // SDL_WM_SetCaption: the core keeps its own copy and hands the driver that copy.
    void setCaption(const char* title) {
        std::free(m_caption);
        const size_t size = std::strlen(title) + 1;
        m_caption = static_cast<char*>(std::malloc(size));
        std::memcpy(m_caption, title, size);
        m_device->SetCaption(m_device, m_caption, nullptr);
    }

    // SDL_ShowCursor(SDL_DISABLE).
    void hidePointer() { m_device->ShowWMCursor(m_device, nullptr); }

    // SDL_Quit: video quit, the screen surface, the core's caption, the device.
    void quit() {
        m_device->VideoQuit(m_device);
        if (!(m_screen->flags & SDL_PREALLOC))
            std::free(m_screen->pixels);
        std::free(m_screen->format);
        std::free(m_screen);
        std::free(m_caption);
        m_device->DeleteDevice(m_device);
        m_device = nullptr;
        m_screen = nullptr;
        m_caption = nullptr;
    }

    SDL_VideoDevice* device() const { return m_device; }
    SDL_Surface* screen() const { return m_screen; }

private:
    SDL_VideoDevice* m_device = nullptr;
    SDL_Surface* m_screen = nullptr;
    char* m_caption = nullptr;
};

void paint(SDL_Surface* screen, uint8_t seed) {
    auto* bytes = static_cast<uint8_t*>(screen->pixels);
    for (size_t i = 0; i < size_t(screen->pitch) * screen->h; ++i)
        bytes[i] = uint8_t(seed + i * 7);
}

std::vector<uint8_t> pixels(const SDL_Surface* screen) {
    const auto* bytes = static_cast<const uint8_t*>(screen->pixels);
    return {bytes, bytes + size_t(screen->pitch) * screen->h};
}

// Each test starts a program (SDL_Init) and, unless it quits itself, quits it at the end; what
// the driver and the core allocated must all be freed by then.
class DrovanQuitOrder : public ::testing::Test {
protected:
    void SetUp() override {
        recorder().reset();
        m_blocksBefore = AllocationFaults::liveBlocks();
        ASSERT_TRUE(m_core.init());
    }

    void TearDown() override {
        if (m_core.device())
            m_core.quit();
        EXPECT_EQ(AllocationFaults::liveBlocks(), m_blocksBefore);
        recorder().reset();
    }

    CoreReplay m_core;
    long m_blocksBefore = 0;
};

TEST_F(DrovanQuitOrder, TwoProgramRunsInOneProcessFreeEverythingOnce) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (run) {
            recorder().reset(); // the OS's client image starts empty again
            ASSERT_TRUE(m_core.init());
        }
        m_core.setCaption("Before the window");

        SDL_Surface* screen = m_core.setVideoMode(40, 20, 24, SDL_SWSURFACE);
        ASSERT_NE(screen, nullptr);
        paint(screen, 1);
        m_core.updateScreen();
        EXPECT_EQ(recorder().image().bytes, pixels(screen));

        // A double-buffered hardware mode: the driver gives it its software buffer all the
        // same, and the core flips it.
        screen = m_core.setVideoMode(100 + run, 30, 24, SDL_HWSURFACE | SDL_DOUBLEBUF);
        ASSERT_NE(screen, nullptr);
        paint(screen, 2);
        EXPECT_EQ(m_core.flip(), 0);
        EXPECT_EQ(recorder().image().bytes, pixels(screen));
        EXPECT_EQ(recorder().window().width, 100 + run + 9);

        m_core.setCaption("Playing");
        EXPECT_EQ(recorder().window().caption, "Playing");
        m_core.hidePointer();
        EXPECT_EQ(recorder().cursorCount(), 1);

        m_core.quit();
        EXPECT_EQ(recorder().cursorCount(), 0);
        EXPECT_EQ(AllocationFaults::liveBlocks(), m_blocksBefore);
    }
}

TEST_F(DrovanQuitOrder, SoftwareModeFlipsByUpdating) {
    SDL_Surface* screen = m_core.setVideoMode(5, 5, 24, SDL_SWSURFACE);
    ASSERT_NE(screen, nullptr);
    paint(screen, 9);
    recorder().clearCalls();
    EXPECT_EQ(m_core.flip(), 0);
    EXPECT_EQ(recorder().count("__drovan__putimage"), 1u);
    EXPECT_EQ(recorder().image().bytes, pixels(screen));
}

TEST_F(DrovanQuitOrder, RefusedModeLeavesThePreviousScreenToFree) {
    ASSERT_NE(m_core.setVideoMode(8, 8, 24, SDL_SWSURFACE), nullptr);
    EXPECT_EQ(m_core.setVideoMode(8, 8, 32, SDL_SWSURFACE), nullptr);
    EXPECT_EQ(m_core.setVideoMode(70000, 8, 24, SDL_SWSURFACE), nullptr);
    EXPECT_EQ(m_core.screen()->w, 8);
}

TEST_F(DrovanQuitOrder, QuitBeforeAnyModeFreesTheDevice) {
    m_core.setCaption("Never shown");
}

TEST_F(DrovanQuitOrder, RepaintBetweenVideoQuitAndTheSurfacesReleaseShowsNoFrame) {
    ASSERT_NE(m_core.setVideoMode(16, 16, 24, SDL_SWSURFACE), nullptr);
    m_core.device()->VideoQuit(m_core.device());
    recorder().clearCalls();
    DrovanOS_SDL_RepaintWnd(); // a redraw request of the OS, which still shows the window
    EXPECT_EQ(recorder().count("__drovan__define_window"), 1u);
    EXPECT_EQ(recorder().count("__drovan__putimage"), 0u);
}

} // namespace
