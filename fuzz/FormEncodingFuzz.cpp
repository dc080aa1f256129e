// Untrusted bytes through the form encoders. The urlencoded escaping, read back by a model
// decoder, gives the bytes with every line break made CR LF, and writes only its own alphabet;
// the value list's line-break normalisation agrees with the same rule; the multipart header
// pieces keep a control name and a file name (the input split at its first NUL) inside their
// quotes, with no raw CR, LF or quote in the values.
#include "FuzzBytes.h"

#include "loader/forms/FormDataBuilder.h"
#include "loader/forms/FormDataList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Tessaron;

static std::string normalizedLineBreaks(const std::string& in) {
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '\r' || in[i] == '\n') {
            out += "\r\n";
            if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
        } else {
            out += in[i];
        }
    }
    return out;
}

static int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads urlencoded bytes back; every byte must be one the escaping writes.
static std::string decodeFormData(const std::string& in) {
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            check(i + 2 < in.size() && hexValue(in[i + 1]) >= 0 && hexValue(in[i + 2]) >= 0);
            out += static_cast<char>(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2]));
            i += 2;
        } else {
            check(isalnum(static_cast<unsigned char>(c)) || strchr("-._*", c));
            out += c;
        }
    }
    return out;
}

static std::string str(const Zarn::Vector<char>& bytes) {
    return std::string(bytes.data(), bytes.size());
}

// The quoted value that follows `label` in the header; the header must hold it whole.
static std::string quotedAfter(const std::string& header, const std::string& label) {
    const size_t start = header.find(label);
    check(start != std::string::npos);
    const size_t valueStart = start + label.size();
    const size_t end = header.find('"', valueStart);
    check(end != std::string::npos);
    return header.substr(valueStart, end - valueStart);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const CString bytes(input.data(), static_cast<unsigned>(input.size()));

    Zarn::Vector<char> escaped;
    FormDataBuilder::encodeStringAsFormData(escaped, bytes);
    check(decodeFormData(str(escaped)) == normalizedLineBreaks(input));

    // One unit per byte; line breaks are ASCII, so normalising commutes with UTF-8.
    const String text16(input.data(), static_cast<unsigned>(input.size()));
    const CString utf8 = text16.utf8();
    FormDataList list(UTF8Encoding());
    list.appendString(text16);
    const CString& item = list.list().last().data();
    check(std::string(item.data(), item.length()) ==
          normalizedLineBreaks(std::string(utf8.data(), utf8.length())));

    const size_t nul = input.find('\0');
    const std::string name = input.substr(0, nul);
    const std::string fileName = nul == std::string::npos ? std::string() : input.substr(nul + 1);
    Zarn::Vector<char> header;
    FormDataBuilder::beginMultiPartHeader(header, "B",
                                          CString(name.data(), static_cast<unsigned>(name.size())));
    FormDataBuilder::addFilenameToMultiPartHeader(
        header, UTF8Encoding(), String(fileName.data(), static_cast<unsigned>(fileName.size())));
    FormDataBuilder::finishMultiPartHeader(header);
    const std::string headerText = str(header);
    const std::string prefix = "--B\r\nContent-Disposition: form-data; name=\"";
    check(headerText.compare(0, prefix.size(), prefix) == 0);
    const std::string quotedName = quotedAfter(headerText, prefix);
    const std::string rest = headerText.substr(prefix.size() + quotedName.size());
    const std::string quotedFile = quotedAfter(rest, "\"; filename=\"");
    check(rest == "\"; filename=\"" + quotedFile + "\"\r\n\r\n");
    for (const std::string* value : {&quotedName, &quotedFile})
        check(value->find_first_of("\r\n\"") == std::string::npos);
    return 0;
}
