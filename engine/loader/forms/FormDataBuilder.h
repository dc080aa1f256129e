#pragma once
// FormDataBuilder: what a form submission needs besides its controls: the method and encoding
// type read from the form's attributes, the text encoding chosen from its accept-charset, the
// random multipart boundary, the pieces of a multipart part header and the urlencoded escaping.
// The operations that take a buffer only append to it.

#include "core/platform/text/String.h"
#include "platform/text/CString.h"
#include "platform/text/TextEncoding.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Document;

class FormDataBuilder {
public:
    FormDataBuilder();
    ~FormDataBuilder();

    bool isPostMethod() const { return m_isPostMethod; }
    bool isMultiPartForm() const { return m_isMultiPartForm; }
    const String& encodingType() const { return m_encodingType; }
    const String& acceptCharset() const { return m_acceptCharset; }
    void setAcceptCharset(const String& value) { m_acceptCharset = value; }

    // "post" or "get" in any case; any other text leaves the method as it was.
    void parseMethodType(const String&);
    // multipart/form-data when the text holds "multipart" or "form-data", else text/plain when
    // it holds "text" or "plain", else application/x-www-form-urlencoded (any case).
    void parseEncodingType(const String&);

    // The first encoding the accept-charset names (entries split at spaces and commas), else
    // the frame loader's encoding when it is a valid one, else Latin-1.
    TextEncoding dataEncoding(Document*) const;

    // "----VelmoraFormBoundary", 16 random characters of the boundary alphabet, and a NUL that
    // the vector's size counts.
    static Zarn::Vector<char> generateUniqueBoundaryString();

    // The boundary line, then `Content-Disposition: form-data; name="` with the name and the
    // closing quote.
    static void beginMultiPartHeader(Zarn::Vector<char>&, const CString& boundary,
                                     const CString& name);
    // "--", the boundary, "--" for the closing one, CR LF.
    static void addBoundaryToMultiPartHeader(Zarn::Vector<char>&, const CString& boundary,
                                             bool isLastBoundary = false);
    // `; filename="` with the file name in the given encoding and the closing quote.
    static void addFilenameToMultiPartHeader(Zarn::Vector<char>&, const TextEncoding&,
                                             const String& filename);
    static void addContentTypeToMultiPartHeader(Zarn::Vector<char>&, const CString& mimeType);
    // The blank line that ends a part header.
    static void finishMultiPartHeader(Zarn::Vector<char>&);

    // "&" unless the buffer is empty, then key=value, both escaped.
    static void addKeyValuePairAsFormData(Zarn::Vector<char>&, const CString& key,
                                          const CString& value);
    // Letters, digits and "-._*" stay; a space becomes "+"; CR LF, a lone CR and a lone LF
    // become "%0D%0A"; every other byte (NUL included) becomes "%" and two upper-case hex
    // digits.
    static void encodeStringAsFormData(Zarn::Vector<char>&, const CString&);

private:
    bool m_isPostMethod = false;
    bool m_isMultiPartForm = false;
    String m_encodingType;
    String m_acceptCharset;
};

} // namespace Tessaron
