#pragma once
// Stand-in: the form element's submission step, building the body from controls set by hand.
// It holds what the form element would read from its attributes and controls: method, enctype,
// accept-charset, the successful controls as name and value texts or files, and builds the
// request body with the form data builder and list, as urlencoded pairs, multipart parts or
// plain text lines. A GET form is always urlencoded.

#include "core/loader/forms/FormFile.h"
#include "core/platform/text/String.h"
#include "network/FormData.h"
#include "platform/text/TextEncoding.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Document;

class FormSubmitter {
public:
    void setMethod(const String& method) { m_method = method; }
    void setEnctype(const String& enctype) { m_enctype = enctype; }
    void setAcceptCharset(const String& charsets) { m_acceptCharset = charsets; }

    // A text control, or a file control with its chosen file (null for none).
    void addControl(const String& name, const String& value);
    void addFileControl(const String& name, PassRefPtr<FormFile>);

    struct Submission {
        bool isPost = false;
        // The body's type: with its boundary parameter for multipart.
        String contentType;
        TextEncoding encoding;
        // Files stay file elements; bytesWithFiles reads them in.
        RefPtr<FormData> body;
    };
    // The body for the form of the given document (its frame's encoding may be the fallback).
    Submission submit(Document*) const;

    // The body's bytes with every file's contents in place of its element.
    static Zarn::Vector<char> bytesWithFiles(const FormData&);

private:
    struct Control {
        String name;
        String value;
        RefPtr<FormFile> file;
        bool isFile;
    };

    String m_method;
    String m_enctype;
    String m_acceptCharset;
    Zarn::Vector<Control> m_controls;
};

} // namespace Tessaron
