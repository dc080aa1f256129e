/*
 * Turns the controls collected so far into a request body. Method, encoding and format are settled
 * first, then the controls are flattened into an alternating list of names and values, and that
 * list is written as multipart parts, plain text lines or urlencoded pairs. Files in a multipart
 * body stay as path references until bytesWithFiles reads them.
 */
#include "core/loader/forms/FormSubmitter.h"

#include "loader/forms/FormDataBuilder.h"
#include "loader/forms/FormDataList.h"
#include "platform/SharedBuffer.h"

namespace Tessaron {

namespace {

void appendBytes(Zarn::Vector<char>& buffer, const CString& bytes) {
    buffer.append(bytes.data(), bytes.length());
}

} // namespace

void FormSubmitter::addControl(const String& name, const String& value) {
    m_controls.append(Control{name, value, nullptr, false});
}

void FormSubmitter::addFileControl(const String& name, PassRefPtr<FormFile> file) {
    // The flag marks a file control even when its file is null, which submit must tell from a text
    // control.
    m_controls.append(Control{name, String(), file, true});
}

FormSubmitter::Submission FormSubmitter::submit(Document* document) const {
    FormDataBuilder builder;
    builder.parseMethodType(m_method);
    builder.parseEncodingType(m_enctype);
    builder.setAcceptCharset(m_acceptCharset);

    Submission submission;
    submission.isPost = builder.isPostMethod();
    // Never UTF-16 or another encoding that is not byte based: the body is bytes.
    submission.encoding = builder.dataEncoding(document).encodingForFormSubmission();
    // Multipart needs POST: a GET form with that enctype falls through to urlencoded pairs and
    // sends only the names of its files.
    const bool multipart = builder.isMultiPartForm() && submission.isPost;

    // Each control appends its name, then its value or its file.
    FormDataList list(submission.encoding);
    // Exactly two items go in per control, and the loops below rely on it: two controls give items
    // 0 to 3, read as pairs at i = 0 and i = 2.
    for (const Control& control : m_controls) {
        list.appendString(control.name);
        if (!control.isFile)
            list.appendString(control.value);
        else if (multipart && control.file)
            list.appendFile(control.file);
        else
            list.appendString(control.file ? control.file->fileName() : String(""));
    }

    submission.body = FormData::create();
    const Zarn::Vector<FormDataList::Item>& items = list.list();
    if (multipart) {
        Zarn::Vector<char> boundaryVector = FormDataBuilder::generateUniqueBoundaryString();
        // The vector's size counts the NUL: read it as a C string.
        const CString boundary(boundaryVector.data());
        for (size_t i = 0; i + 1 < items.size(); i += 2) {
            Zarn::Vector<char> header;
            FormDataBuilder::beginMultiPartHeader(header, boundary, items[i].data());
            FormFile* file = items[i + 1].file();
            if (file) {
                FormDataBuilder::addFilenameToMultiPartHeader(header, submission.encoding,
                                                              file->fileName());
                FormDataBuilder::addContentTypeToMultiPartHeader(header,
                                                                 "application/octet-stream");
            }
            FormDataBuilder::finishMultiPartHeader(header);
            submission.body->appendData(header.data(), header.size());
            // The file is added by path and not read here, while its part header carries only the
            // last path component, such as a.txt for /tmp/a.txt.
            if (file)
                submission.body->appendFile(file->path(), false);
            else
                submission.body->appendData(items[i + 1].data().data(),
                                            items[i + 1].data().length());
            submission.body->appendData("\r\n", 2);
        }
        // Written even when there are no controls, so a multipart body still ends with its closing
        // boundary.
        Zarn::Vector<char> closing;
        FormDataBuilder::addBoundaryToMultiPartHeader(closing, boundary, true);
        submission.body->appendData(closing.data(), closing.size());
        submission.contentType = "multipart/form-data; boundary=" + String(boundary.data());
        return submission;
    }

    Zarn::Vector<char> bytes;
    // Like multipart, plain text applies only to POST. A control named a with value 1 becomes a=1
    // and a line break, five bytes in an ASCII-based encoding, with nothing escaped.
    const bool plainText = builder.encodingType() == "text/plain" && submission.isPost;
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        if (plainText) {
            appendBytes(bytes, items[i].data());
            bytes.append('=');
            appendBytes(bytes, items[i + 1].data());
            bytes.append("\r\n", 2);
        } else {
            FormDataBuilder::addKeyValuePairAsFormData(bytes, items[i].data(), items[i + 1].data());
        }
    }
    submission.body->appendData(bytes.data(), bytes.size());
    submission.contentType = plainText ? "text/plain" : "application/x-www-form-urlencoded";
    return submission;
}

// Elements are joined in body order, and a file whose contents come back null adds nothing.
Zarn::Vector<char> FormSubmitter::bytesWithFiles(const FormData& body) {
    Zarn::Vector<char> bytes;
    for (const FormDataElement& element : body.elements()) {
        if (element.m_type == FormDataElement::data) {
            bytes.append(element.m_data.data(), element.m_data.size());
        } else if (RefPtr<SharedBuffer> contents =
                       SharedBuffer::createWithContentsOfFile(element.m_filename)) {
            bytes.append(contents->data(), contents->size());
        }
    }
    return bytes;
}

} // namespace Tessaron
