#pragma once
// FormDataList: the encoded names and values the controls of a submitted form append, in
// order; a file control appends its file. Texts are encoded with the list's encoding and
// their line breaks made CR LF.

#include "core/loader/forms/FormFile.h"
#include "core/platform/text/String.h"
#include "platform/text/CString.h"
#include "platform/text/TextEncoding.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class FormDataList {
public:
    class Item {
    public:
        Item() = default;
        Item(const CString& data) : m_data(data) {}
        Item(PassRefPtr<FormFile> file) : m_file(file) {}

        const CString& data() const { return m_data; }
        // Null for a text item.
        FormFile* file() const { return m_file.get(); }

    private:
        CString m_data;
        RefPtr<FormFile> m_file;
    };

    explicit FormDataList(const TextEncoding&);
    ~FormDataList();

    // The bytes as given.
    void appendString(const CString&);
    // The text encoded (unencodable characters as entities), every CR, LF and CR LF made CR LF.
    void appendString(const String&);
    void appendFile(PassRefPtr<FormFile> file) { m_items.append(Item(file)); }

    const TextEncoding& encoding() const { return m_encoding; }
    const Zarn::Vector<Item>& list() const { return m_items; }

private:
    TextEncoding m_encoding;
    Zarn::Vector<Item> m_items;
};

} // namespace Tessaron
