/*
 * Feeds a request's form body to libcurl piece by piece, running through in-memory data and files
 * as one continuous stream. curlReadCallback is the entry point and passes each request for bytes
 * to read(). The element index, the offset into the current data element and the open file carry
 * the position from one call to the next. A failure leaves the index where it is, and that is how
 * the callback tells an error from the end of the body.
 */
#include "network/FormDataStream.h"

#include "core/network/ResourceRequest.h"
#include "network/FormData.h"
#include "network/ResourceHandle.h"
#include "platform/FileSystem.h"

#include <cstring>
#include <curl/curl.h>

namespace Tessaron {

FormDataStream::~FormDataStream() {
    if (m_file)
        fclose(m_file);
}

bool FormDataStream::hasMoreElements() const {
    const FormData* body = m_resourceHandle->request().httpBody();
    return body && m_formDataElementIndex < body->elements().size();
}

size_t FormDataStream::read(void* destination, size_t size, size_t count) {
    // Rejects a product beyond 32 bits before multiplying: for 0x10000 times 0x10000 the limit is
    // 0xFFFF, so the call returns 0.
    if (!size || !count || size > 0xFFFFFFFFU / count)
        return 0;
    const size_t wanted = size * count;

    const FormData* body = m_resourceHandle->request().httpBody();
    if (!body)
        return 0;
    const Zarn::Vector<FormDataElement>& elements = body->elements();

    while (m_formDataElementIndex < elements.size()) {
        const FormDataElement& element = elements[m_formDataElementIndex];

        if (element.m_type == FormDataElement::encodedFile) {
            // The file stays open between calls, so a large one continues where the last read
            // stopped.
            if (!m_file) {
                const String& path = element.m_replacementPath.isEmpty()
                                         ? element.m_filename
                                         : element.m_replacementPath;
                CString name = fileSystemRepresentation(path);
                // A path with a NUL in it names no file (fileSystemRepresentation keeps the
                // NUL, fopen would stop at it).
                if (name.isNull() || !name.length() || strlen(name.data()) != name.length())
                    return 0;
                m_file = fopen(name.data(), "rb");
                if (!m_file)
                    return 0;
            }
            // Bytes, not blocks: fread with a block size would drop a partial last block.
            size_t read = fread(destination, 1, wanted, m_file);
            // The index must not move on here: an element still pending is what makes the callback
            // abort rather than end the upload early.
            if (!read && ferror(m_file))
                return 0;
            // A file whose last bytes exactly fill the buffer does not report its end yet. The
            // next call then reads 0 bytes, closes the file and goes on to the next element.
            if (feof(m_file)) {
                fclose(m_file);
                m_file = nullptr;
                ++m_formDataElementIndex;
            }
            if (read)
                return read;
            continue;
        }

        const size_t remaining = element.m_data.size() - m_formDataElementDataOffset;
        // A 10-byte element read 4 bytes at a time gives 4, 4 and then 2. The last read, or one
        // that fits exactly, takes the path below, which resets the offset for the next element.
        if (wanted < remaining) {
            memcpy(destination, element.m_data.data() + m_formDataElementDataOffset, wanted);
            m_formDataElementDataOffset += static_cast<unsigned>(wanted);
            return wanted;
        }
        if (remaining)
            memcpy(destination, element.m_data.data() + m_formDataElementDataOffset, remaining);
        m_formDataElementDataOffset = 0;
        ++m_formDataElementIndex;
        if (remaining)
            return remaining;
    }
    return 0;
}

size_t FormDataStream::curlReadCallback(char* destination, size_t size, size_t count,
                                        void* stream) {
    FormDataStream* formStream = static_cast<FormDataStream*>(stream);
    size_t read = formStream->read(destination, size, count);
    // To libcurl a return of 0 means the body is complete, so 0 with elements left over has to be
    // turned into an abort, or a truncated body would pass as a whole one.
    if (!read && formStream->hasMoreElements())
        return CURL_READFUNC_ABORT;
    return read;
}

} // namespace Tessaron
