#pragma once
// FormData: the body of a request, an ordered list of byte runs and files to upload. The upload
// stream reads it element by element; a body can have the chrome client make replacement
// files for its file elements, and deletes them again when it goes.

#include "core/platform/text/String.h"
#include "platform/text/CString.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/Vector.h"

#include <cstddef>
#include <cstdint>

namespace Tessaron {

class ChromeClient;

class FormDataElement {
public:
    enum Type { data = 0, encodedFile = 1 };

    FormDataElement() = default;
    FormDataElement(const char* bytes, size_t length) : m_type(data) {
        m_data.append(bytes, length);
    }
    FormDataElement(const String& filename, bool wantsReplacement)
        : m_type(encodedFile), m_filename(filename), m_wantsReplacement(wantsReplacement) {}

    Type m_type = data;
    // The bytes of a byte element; empty for a file.
    Zarn::Vector<char> m_data;
    // The file to upload.
    String m_filename;
    // The file made by the chrome client to upload in its place; null when there is none.
    String m_replacementPath;
    bool m_wantsReplacement = false;
};

class FormData : public RefCounted<FormData>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<FormData> create();
    static PassRefPtr<FormData> create(const void* data, size_t length);
    // The bytes without the closing NUL.
    static PassRefPtr<FormData> create(const CString&);
    static PassRefPtr<FormData> create(const Zarn::Vector<char>&);

    // The same elements, replacement paths included, and the identifier. When this body made
    // the replacement files, the copy forgets their paths: only this body deletes them.
    PassRefPtr<FormData> copy() const;
    // A body that shares no string or byte with this one, to go to another thread: bytes and
    // file names copied, no replacement paths, identifier 0, the outside flag kept.
    PassRefPtr<FormData> deepCopy() const;

    ~FormData();

    // Bytes after a byte element extend it; otherwise they start a new element.
    void appendData(const void* data, size_t length);
    void appendFile(const String& filename, bool wantsReplacement);

    // The bytes of every byte element in order; files are skipped.
    void flatten(Zarn::Vector<char>&) const;
    // The flattened bytes as Latin-1, one character per byte.
    String flattenToString() const;

    bool isEmpty() const { return m_elements.isEmpty(); }
    const Zarn::Vector<FormDataElement>& elements() const { return m_elements; }

    // Asks the chrome client once for a replacement of each file element that wants one.
    void generateFiles(ChromeClient*);
    // Deletes the replacement files and, when they are left empty, their directories.
    void removeGeneratedFilesIfNeeded();
    bool filesGenerated() const { return m_filesGenerated; }

    int64_t identifier() const { return m_identifier; }
    void setIdentifier(int64_t identifier) { m_identifier = identifier; }
    // Kept for code outside the body; nothing here reads it.
    bool outsideFlag() const { return m_outsideFlag; }
    void setOutsideFlag(bool flag) { m_outsideFlag = flag; }

private:
    FormData() = default;
    FormData(const FormData&);

    Zarn::Vector<FormDataElement> m_elements;
    int64_t m_identifier = 0;
    bool m_filesGenerated = false;
    bool m_outsideFlag = false;
};

} // namespace Tessaron
