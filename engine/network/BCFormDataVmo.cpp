/*
 * Builds a request body as an ordered list of byte runs and files, copies it, and flattens its
 * bytes. The append methods fill the element list; generateFiles then asks the chrome client for
 * replacement files and raises m_filesGenerated, which marks this body as the one that must delete
 * them. The destructor runs the same cleanup as an explicit call, so the files go at the latest
 * with the last reference to the body.
 */
#include "network/FormData.h"

#include "core/loader/page/ChromeClient.h"
#include "platform/FileSystem.h"
#include "platform/text/TextEncoding.h"

namespace Tessaron {

PassRefPtr<FormData> FormData::create() {
    return adoptRef(new FormData);
}

PassRefPtr<FormData> FormData::create(const void* data, size_t length) {
    RefPtr<FormData> result = create();
    result->appendData(data, length);
    return result.release();
}

PassRefPtr<FormData> FormData::create(const CString& string) {
    return create(string.data(), string.length());
}

PassRefPtr<FormData> FormData::create(const Zarn::Vector<char>& bytes) {
    return create(bytes.data(), bytes.size());
}

// The initializer list leaves m_filesGenerated at its default of false, so the copy's destructor
// deletes no files.
FormData::FormData(const FormData& other)
    : RefCounted<FormData>(), m_elements(other.m_elements), m_identifier(other.m_identifier) {
    // Two bodies naming the same replacement files would each delete them.
    if (other.m_filesGenerated) {
        for (FormDataElement& element : m_elements)
            element.m_replacementPath = String();
    }
}

PassRefPtr<FormData> FormData::copy() const {
    return adoptRef(new FormData(*this));
}

PassRefPtr<FormData> FormData::deepCopy() const {
    RefPtr<FormData> result = create();
    result->m_outsideFlag = m_outsideFlag;
    // One slot is reserved per source element and the loop appends exactly one for each, which is
    // what uncheckedAppend relies on.
    result->m_elements.reserveInitialCapacity(m_elements.size());
    for (const FormDataElement& element : m_elements) {
        if (element.m_type == FormDataElement::data)
            result->m_elements.uncheckedAppend(
                FormDataElement(element.m_data.data(), element.m_data.size()));
        else
            result->m_elements.uncheckedAppend(
                FormDataElement(element.m_filename.copy(), element.m_wantsReplacement));
    }
    return result.release();
}

FormData::~FormData() {
    removeGeneratedFilesIfNeeded();
}

void FormData::appendData(const void* data, size_t length) {
    // The empty test must come first because last() needs an element. Appending 3 bytes and then 4
    // leaves one element of 7; with a file between them there are three elements. A call with
    // length 0 on an empty body still adds an element, so isEmpty() turns false.
    if (m_elements.isEmpty() || m_elements.last().m_type != FormDataElement::data)
        m_elements.append(FormDataElement());
    m_elements.last().m_data.append(static_cast<const char*>(data), length);
}

void FormData::appendFile(const String& filename, bool wantsReplacement) {
    m_elements.append(FormDataElement(filename, wantsReplacement));
}

void FormData::flatten(Zarn::Vector<char>& bytes) const {
    bytes.clear();
    for (const FormDataElement& element : m_elements) {
        if (element.m_type == FormDataElement::data)
            bytes.append(element.m_data.data(), element.m_data.size());
    }
}

String FormData::flattenToString() const {
    Zarn::Vector<char> bytes;
    flatten(bytes);
    bool sawError = false;
    return Latin1Encoding().decode(bytes.data(), static_cast<unsigned>(bytes.size()), false,
                                   sawError);
}

void FormData::generateFiles(ChromeClient* client) {
    if (!client || m_filesGenerated || m_elements.isEmpty())
        return;
    for (FormDataElement& element : m_elements) {
        if (element.m_type == FormDataElement::encodedFile && element.m_wantsReplacement) {
            element.m_replacementPath = client->replacementFileForUpload(element.m_filename);
            // Raised as soon as one file has been asked for, even if the client gave back an empty
            // path; the cleanup skips such elements. If no element wants a replacement the flag
            // stays down, and a later call walks the list again.
            m_filesGenerated = true;
        }
    }
}

void FormData::removeGeneratedFilesIfNeeded() {
    if (!m_filesGenerated)
        return;
    for (FormDataElement& element : m_elements) {
        if (element.m_type != FormDataElement::encodedFile || element.m_replacementPath.isEmpty())
            continue;
        // A client that hands back the chosen file itself made nothing: that file is the
        // user's.
        if (element.m_replacementPath != element.m_filename) {
            String directory = directoryName(element.m_replacementPath);
            // Best effort: a file or folder that cannot go now is left behind, and nothing
            // here could do better (the directory goes only when it is empty anyway).
            (void)deleteFile(element.m_replacementPath);
            (void)deleteEmptyDirectory(directory);
        }
        element.m_replacementPath = String();
    }
    // With the flag down and the paths cleared, a second cleanup returns at once and generateFiles
    // can ask for new files.
    m_filesGenerated = false;
}

} // namespace Tessaron
