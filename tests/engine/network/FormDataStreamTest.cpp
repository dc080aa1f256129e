// The upload stream: reads element by element, files in bytes of at most the read size, empty
// elements skipped, failures kept apart from the end of the body; and a real POST through
// libcurl's read callback, whose received body a Python server echoes back.
#include "network/FormDataStream.h"

#include "core/loader/page/ChromeClient.h"
#include "core/network/ResourceRequest.h"
#include "network/FormData.h"
#include "network/ResourceHandle.h"
#include "tests/engine/network/NetworkTestSupport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

using namespace Tessaron;

namespace {

class FormDataStreamTest : public ScratchDirectoryTest {
protected:
    // A handle for a POST of the body, with a stream of its own over it.
    void open(PassRefPtr<FormData> body) {
        ResourceRequest request(String("http://127.0.0.1/upload"));
        request.setHTTPMethod("POST");
        request.setHTTPBody(body);
        m_stream = nullptr;
        m_handle = ResourceHandle::create(request, nullptr, nullptr, false, false, false);
        ASSERT_TRUE(m_handle);
        m_stream = std::make_unique<FormDataStream>(m_handle.get());
    }

    // Sizes of successive reads of blocks of `size` bytes, `count` at a time, up to the first
    // 0; the bytes read are appended to `received`.
    std::vector<size_t> readAll(size_t size, size_t count, std::string* received = nullptr) {
        std::vector<size_t> sizes;
        std::vector<char> buffer(size * count);
        for (int guard = 0; guard < 1000; ++guard) {
            size_t n = m_stream->read(buffer.data(), size, count);
            sizes.push_back(n);
            if (!n)
                break;
            if (received)
                received->append(buffer.data(), n);
        }
        return sizes;
    }

    String fileNamed(const std::string& name, const std::string& bytes) {
        return String::fromUTF8(writeFile(name, bytes).c_str());
    }

    RefPtr<ResourceHandle> m_handle;
    std::unique_ptr<FormDataStream> m_stream;
};

using Sizes = std::vector<size_t>;

TEST_F(FormDataStreamTest, AByteElementComesInReadsOfTheBlockSize) {
    open(FormData::create("0123456789", 10));
    std::string received;
    EXPECT_EQ(readAll(1, 4, &received), (Sizes{4, 4, 2, 0}));
    EXPECT_EQ(received, "0123456789");
    EXPECT_FALSE(m_stream->hasMoreElements());
}

TEST_F(FormDataStreamTest, BytesFileBytesAreReadInTurn) {
    RefPtr<FormData> body = FormData::create("ab", 2);
    body->appendFile(fileNamed("f", "0123456789"), false);
    body->appendData("yz", 2);
    open(body.release());
    std::string received;
    EXPECT_EQ(readAll(2, 2, &received), (Sizes{2, 4, 4, 2, 2, 0}));
    EXPECT_EQ(received, "ab0123456789yz");
}

TEST_F(FormDataStreamTest, EmptyElementsAndFileEndsDoNotEndTheBody) {
    // A file whose length is a multiple of the read size reaches its end on a read of 0 bytes:
    // that read goes on to the next element.
    RefPtr<FormData> body = FormData::create("ab", 2);
    body->appendFile(fileNamed("empty", ""), false);
    body->appendData("", 0);
    body->appendFile(fileNamed("eight", "01234567"), false);
    body->appendFile(fileNamed("empty2", ""), false);
    body->appendData("z", 1);
    open(body.release());
    std::string received;
    EXPECT_EQ(readAll(1, 4, &received), (Sizes{2, 4, 4, 1, 0}));
    EXPECT_EQ(received, "ab01234567z");
    EXPECT_FALSE(m_stream->hasMoreElements());
}

TEST_F(FormDataStreamTest, AFileIsReadInBytesSoAPartialLastBlockArrives) {
    RefPtr<FormData> body = FormData::create();
    body->appendFile(fileNamed("f", "abcd"), false);
    open(body.release());
    std::string received;
    EXPECT_EQ(readAll(3, 2, &received), (Sizes{4, 0}));
    EXPECT_EQ(received, "abcd");
}

TEST_F(FormDataStreamTest, AReplacementFileIsUploadedInPlaceOfTheChosenOne) {
    struct Client : ChromeClient {
        String file;
        String replacementFileForUpload(const String&) override { return file; }
    } client;
    client.file = fileNamed("replacement", "made");
    RefPtr<FormData> body = FormData::create();
    body->appendFile(fileNamed("chosen", "chosen"), true);
    body->generateFiles(&client);
    open(body.release());
    std::string received;
    readAll(1, 64, &received);
    EXPECT_EQ(received, "made");
}

TEST_F(FormDataStreamTest, AnUnreadableFileStopsTheBodyAsAFailure) {
    RefPtr<FormData> body = FormData::create("ab", 2);
    body->appendFile(String::fromUTF8(path("missing").c_str()), false);
    body->appendData("z", 1);
    open(body.release());
    char buffer[16];
    EXPECT_EQ(m_stream->read(buffer, 1, 16), 2u);
    EXPECT_EQ(m_stream->read(buffer, 1, 16), 0u);
    EXPECT_TRUE(m_stream->hasMoreElements());
    // The element stays current: trying again fails again rather than skipping the file.
    EXPECT_EQ(m_stream->read(buffer, 1, 16), 0u);
    EXPECT_EQ(FormDataStream::curlReadCallback(buffer, 1, 16, m_stream.get()),
              static_cast<size_t>(CURL_READFUNC_ABORT));

    // A directory opens but does not read.
    RefPtr<FormData> directory = FormData::create();
    directory->appendFile(String::fromUTF8(m_dir.c_str()), false);
    open(directory.release());
    EXPECT_EQ(m_stream->read(buffer, 1, 16), 0u);
    EXPECT_TRUE(m_stream->hasMoreElements());
}

TEST_F(FormDataStreamTest, ReadsOfNothingOrMoreThan32BitsChangeNothing) {
    open(FormData::create("abc", 3));
    char buffer[4];
    EXPECT_EQ(m_stream->read(buffer, 1, 0), 0u);
    EXPECT_EQ(m_stream->read(buffer, 0, 4), 0u);
    EXPECT_EQ(m_stream->read(buffer, 0x10000, 0x10000), 0u);
    EXPECT_EQ(m_stream->read(buffer, SIZE_MAX, 2), 0u);
    EXPECT_TRUE(m_stream->hasMoreElements());
    EXPECT_EQ(m_stream->read(buffer, 1, 4), 3u);
    EXPECT_EQ(std::string(buffer, 3), "abc");

    // The end of the body, and a request without one, are ends: the callback says 0.
    EXPECT_EQ(FormDataStream::curlReadCallback(buffer, 1, 4, m_stream.get()), 0u);
    ResourceRequest bodiless(String("http://127.0.0.1/"));
    RefPtr<ResourceHandle> handle =
        ResourceHandle::create(bodiless, nullptr, nullptr, false, false, false);
    FormDataStream stream(handle.get());
    EXPECT_FALSE(stream.hasMoreElements());
    EXPECT_EQ(stream.read(buffer, 1, 4), 0u);
}

// The Python echo server, started for a number of requests.
class EchoServer {
public:
    explicit EchoServer(int requests) {
        std::string command = "/usr/bin/python3 " VELMORA_SOURCE_DIR
                              "/tests/engine/network/echo_server.py " +
                              std::to_string(requests);
        m_pipe = popen(command.c_str(), "r");
        if (m_pipe && fscanf(m_pipe, "%d", &m_port) != 1)
            m_port = 0;
    }
    ~EchoServer() {
        if (m_pipe)
            pclose(m_pipe);
    }
    int port() const { return m_port; }

private:
    FILE* m_pipe = nullptr;
    int m_port = 0;
};

size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// POSTs through the stream's callback; the result of the transfer, the echoed body in `echoed`.
CURLcode post(int port, FormDataStream& stream, curl_off_t length, std::string& echoed) {
    CURL* curl = curl_easy_init();
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/upload";
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, length);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &FormDataStream::curlReadCallback);
    curl_easy_setopt(curl, CURLOPT_READDATA, &stream);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &echoed);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

TEST_F(FormDataStreamTest, APostThroughLibcurlDeliversTheBodyByteForByte) {
    EchoServer server(2);
    ASSERT_NE(server.port(), 0) << "the Python echo server did not start";

    std::string head;
    for (int i = 0; i < 256; ++i)
        head.push_back(static_cast<char>(i));
    std::string large(300001, '\0');
    std::mt19937 random(30);
    for (char& c : large)
        c = static_cast<char>(random());
    RefPtr<FormData> body = FormData::create(head.data(), head.size());
    body->appendFile(fileNamed("large", large), false);
    body->appendFile(fileNamed("empty", ""), false);
    body->appendData("tail\r\n", 6);
    open(body.release());
    std::string expected = head + large + "tail\r\n";
    std::string echoed;
    ASSERT_EQ(post(server.port(), *m_stream, static_cast<curl_off_t>(expected.size()), echoed),
              CURLE_OK);
    EXPECT_EQ(echoed.size(), expected.size());
    EXPECT_TRUE(echoed == expected);

    // A file that cannot be opened aborts the transfer instead of sending a short body.
    RefPtr<FormData> broken = FormData::create("ab", 2);
    broken->appendFile(String::fromUTF8(path("missing").c_str()), false);
    open(broken.release());
    echoed.clear();
    EXPECT_EQ(post(server.port(), *m_stream, 10, echoed), CURLE_ABORTED_BY_CALLBACK);
}

} // namespace
