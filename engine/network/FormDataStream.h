#pragma once
// FormDataStream: feeds the body of a handle's request to the transfer, element by element.
// Each read serves one element: the bytes of a byte element from the current offset, or the
// next bytes of a file, which stays open until its end.

#include <cstddef>
#include <cstdio>

namespace Tessaron {

class ResourceHandle;

class FormDataStream {
public:
    explicit FormDataStream(ResourceHandle* handle) : m_resourceHandle(handle) {}
    ~FormDataStream();

    FormDataStream(const FormDataStream&) = delete;
    FormDataStream& operator=(const FormDataStream&) = delete;

    // Copies up to size × count bytes of the current element to the destination and returns
    // how many. 0 when the body is done, when size × count is 0 or passes 32 bits, or when a
    // file cannot be opened or read: the element then stays current, so hasMoreElements()
    // tells a failure from the end. Empty elements are skipped.
    size_t read(void* destination, size_t size, size_t count);
    bool hasMoreElements() const;

    // The transfer's read callback (libcurl's read function signature) over the stream given
    // as its user data: a 0 from read() with elements left aborts the transfer rather than
    // ending the body short.
    static size_t curlReadCallback(char* destination, size_t size, size_t count, void* stream);

private:
    ResourceHandle* m_resourceHandle;
    FILE* m_file = nullptr;
    unsigned m_formDataElementIndex = 0;
    unsigned m_formDataElementDataOffset = 0;
};

} // namespace Tessaron
