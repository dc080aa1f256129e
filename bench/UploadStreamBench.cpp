// The upload stream reading a 64 MiB file element in the transfer's 64 KiB reads, beside a plain
// fread loop over the same file with the same buffer. The file is written once and stays in
// the page cache, so both rows measure the reading path, not the disk.

#include "core/network/ResourceRequest.h"
#include "network/FormData.h"
#include "network/FormDataStream.h"
#include "network/ResourceHandle.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tessaron;

namespace {

constexpr size_t fileSize = 64 << 20;
constexpr size_t readSize = 64 << 10;

// A file of random bytes, removed when the program ends.
class UploadFile {
public:
    UploadFile() {
        char pattern[] = "/tmp/velmora-upload-bench-XXXXXX";
        int fd = mkstemp(pattern);
        if (fd < 0)
            abort();
        m_path = pattern;
        std::vector<char> bytes(fileSize);
        std::mt19937 random(64);
        for (char& c : bytes)
            c = static_cast<char>(random());
        if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            abort();
        close(fd);
    }
    ~UploadFile() { unlink(m_path.c_str()); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

const std::string& uploadPath() {
    static UploadFile file;
    return file.path();
}

void UploadStream64MiB_engine(benchmark::State& state) {
    RefPtr<FormData> body = FormData::create();
    body->appendFile(String::fromUTF8(uploadPath().c_str()), false);
    ResourceRequest request(String("http://127.0.0.1/upload"));
    request.setHTTPBody(body);
    RefPtr<ResourceHandle> handle =
        ResourceHandle::create(request, nullptr, nullptr, false, false, false);
    std::vector<char> buffer(readSize);
    for (auto _ : state) {
        FormDataStream stream(handle.get());
        size_t total = 0;
        while (size_t n = stream.read(buffer.data(), 1, readSize))
            total += n;
        if (total != fileSize)
            state.SkipWithError("short upload");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize));
}

void UploadStream64MiB_fread(benchmark::State& state) {
    const std::string& path = uploadPath();
    std::vector<char> buffer(readSize);
    for (auto _ : state) {
        FILE* file = fopen(path.c_str(), "rb");
        size_t total = 0;
        while (size_t n = fread(buffer.data(), 1, readSize, file))
            total += n;
        fclose(file);
        if (total != fileSize)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize));
}

} // namespace

BENCHMARK(UploadStream64MiB_engine)
    ->Name("UploadStream64MiB/engine")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(UploadStream64MiB_fread)->Name("UploadStream64MiB/fread")->Unit(benchmark::kMillisecond);
