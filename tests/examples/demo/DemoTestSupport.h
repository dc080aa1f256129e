#pragma once
// What the demo's tests share: a scratch folder per test in which the demo runs as a child
// process, its output and peak resident size read back, and the image files the tests make
// with libjpeg or byte by byte.

#include "tests/examples/demo/DemoRunner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace DemoTesting {

using DemoRunning::readWhole;
using DemoRunning::tableLine;

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct DemoRun {
    int status = -1;
    std::string out;
    long peakKilobytes = 0;
    double seconds = 0; // runMeasured: from the start to the end of the child
};

// A scratch folder per test, removed afterwards.
class DemoTest : public DemoRunning::ScratchFolderTest {
protected:
    // A run that hangs ends after two minutes with status 124.
    DemoRun runDemo(const std::string& arguments, const std::string& environment = "") {
        std::string command = "cd '" + m_folder + "' && " + environment +
                              " timeout 120 '" VELMORA_DEMO_PROGRAM "' " + arguments +
                              " >stdout.txt 2>stderr.txt";
        int status = std::system(command.c_str());
        DemoRun run;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = readWhole(m_folder + "/stdout.txt") + readWhole(m_folder + "/stderr.txt");
        return run;
    }

    // The demo as a child of this process, in the scratch folder, output to stdout.txt and
    // stderr.txt there.
    pid_t startDemo(const std::vector<std::string>& arguments) { return start(arguments); }

    // Waits for the child up to the patience; -1 (after killing it) when it did not end.
    int waitFor(pid_t child, std::chrono::seconds patience, long* peakKilobytes = nullptr) {
        auto until = std::chrono::steady_clock::now() + patience;
        for (;;) {
            int status = 0;
            struct rusage usage = {};
            pid_t ended = wait4(child, &status, WNOHANG, &usage);
            if (ended == child) {
                if (peakKilobytes)
                    *peakKilobytes = usage.ru_maxrss;
                return status;
            }
            if (std::chrono::steady_clock::now() > until) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Starts the demo on 64 photos and stops it with SIGTERM once the sheet's temporary,
    // demo-out/.demo-part-1, has begun to grow: without texts there is no charsets.txt before
    // it. False, with what went wrong in `why`, when the run could not be caught so.
    bool interruptWhileTheSheetIsWritten(std::string& why);

    DemoRun runMeasured(const std::vector<std::string>& arguments) {
        // Under AddressSanitizer freed blocks wait in a quarantine of 256 MB, which would count
        // as memory the demo holds.
        const char* options = getenv("ASAN_OPTIONS");
        std::string asan = options && *options ? std::string(options) + ":" : std::string();
        setenv("ASAN_OPTIONS", (asan + "quarantine_size_mb=0").c_str(), 1);
        DemoRun run;
        auto start = std::chrono::steady_clock::now();
        int status = waitFor(startDemo(arguments), std::chrono::seconds(300), &run.peakKilobytes);
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.status = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = readWhole(m_folder + "/stdout.txt") + readWhole(m_folder + "/stderr.txt");
        return run;
    }
};

inline uint32_t crc32Of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

inline std::string bigEndian32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

enum class JPEGScans { Baseline, Progressive420, Progressive444 };

// libjpeg's writer: a smooth picture in RGB, or CMYK with four components; in one scan, or
// progressive with the chroma halved both ways (4:2:0) or at full resolution (4:4:4).
inline std::string jpegBytes(int width, int height, bool cmyk = false,
                             JPEGScans scans = JPEGScans::Baseline) {
    jpeg_compress_struct info = {};
    jpeg_error_mgr errors = {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = cmyk ? 4 : 3;
    info.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    if (scans == JPEGScans::Progressive444) {
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    }
    if (scans != JPEGScans::Baseline)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * info.input_components);
    while (info.next_scanline < info.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<JSAMPLE>((i / 8 + info.next_scanline / 4) % 256);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    free(buffer);
    return bytes;
}

// A JPEG whose frame header says width x height, cut after its scan header: a few hundred bytes
// that a decoder would give a frame of that size.
inline std::string jpegDeclaring(int width, int height, JPEGScans scans = JPEGScans::Baseline) {
    std::string bytes = jpegBytes(16, 16, false, scans);
    size_t frame = bytes.find(scans == JPEGScans::Baseline ? "\xFF\xC0" : "\xFF\xC2");
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width);
    size_t scan = bytes.find("\xFF\xDA");
    return bytes.substr(0, scan + 2 +
                               ((static_cast<unsigned char>(bytes[scan + 2]) << 8) |
                                static_cast<unsigned char>(bytes[scan + 3])));
}

inline bool DemoTest::interruptWhileTheSheetIsWritten(std::string& why) {
    writeBytes(m_folder + "/busy.jpg", jpegBytes(2000, 2000));
    pid_t demo = startDemo(std::vector<std::string>(64, "busy.jpg"));
    const std::string draft = m_folder + "/demo-out/.demo-part-1";
    struct stat info;
    bool seen = false;
    int status = 0;
    for (int wait = 0; wait < 120000 && !seen; ++wait) {
        seen = !stat(draft.c_str(), &info) && info.st_size > 0;
        if (!seen && waitpid(demo, &status, WNOHANG) == demo)
            break;
        if (!seen)
            usleep(1000);
    }
    if (!seen) {
        kill(demo, SIGKILL);
        waitpid(demo, &status, 0);
        why = "the sheet was not seen being written\n" + readWhole(m_folder + "/stderr.txt");
        return false;
    }
    kill(demo, SIGTERM);
    status = waitFor(demo, std::chrono::seconds(30));
    if (status == -1 || !WIFSIGNALED(status)) {
        why = "the run did not end by its signal: status " + std::to_string(status);
        return false;
    }
    return true;
}

} // namespace DemoTesting
