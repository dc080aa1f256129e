// Form submission encoding: the builder's parsing, the choice of encoding, the boundary, the
// escaping and the multipart header pieces; the value list's line breaks; and whole bodies
// from the form stand-in read back by Python's urllib.parse and email package.
#include "loader/forms/FormDataBuilder.h"

#include "core/document/dom/Document.h"
#include "core/loader/forms/FormSubmitter.h"
#include "core/loader/page/Frame.h"
#include "loader/forms/FormDataList.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tessaron;

namespace {

std::string str(const Zarn::Vector<char>& bytes) {
    return std::string(bytes.data(), bytes.size());
}

CString asCString(const std::string& text) {
    return CString(text.data(), static_cast<unsigned>(text.size()));
}

std::string escaped(const std::string& text) {
    Zarn::Vector<char> buffer;
    FormDataBuilder::encodeStringAsFormData(buffer, asCString(text));
    return str(buffer);
}

TEST(FormDataBuilder, EncodingTypes) {
    const struct {
        const char* type; // null: the null string
        const char* encodingType;
        bool multipart;
    } cases[] = {
        {"multipart/form-data", "multipart/form-data", true},
        {"MULTIPART/FORM-DATA", "multipart/form-data", true},
        {"x-form-data", "multipart/form-data", true},
        {"text/plain", "text/plain", false},
        {"Plain", "text/plain", false},
        {"text/form-data", "multipart/form-data", true},
        {"application/json", "application/x-www-form-urlencoded", false},
        {"", "application/x-www-form-urlencoded", false},
        {nullptr, "application/x-www-form-urlencoded", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "(null)");
        FormDataBuilder builder;
        builder.parseEncodingType("multipart/form-data");
        builder.parseEncodingType(c.type ? String(c.type) : String());
        EXPECT_EQ(TestStrings::utf8(builder.encodingType()), c.encodingType);
        EXPECT_EQ(builder.isMultiPartForm(), c.multipart);
    }
}

TEST(FormDataBuilder, MethodTypes) {
    FormDataBuilder builder;
    EXPECT_FALSE(builder.isPostMethod());
    const struct {
        const char* method;
        bool post;
    } steps[] = {{"POST", true}, {"PUT", true}, {"get", false}, {"", false}, {"pOsT", true}};
    for (const auto& step : steps) {
        builder.parseMethodType(step.method);
        EXPECT_EQ(builder.isPostMethod(), step.post) << step.method;
    }
}

TEST(FormDataBuilder, DataEncodingFromAcceptCharsetFrameOrLatin1) {
    RefPtr<Frame> frame = Frame::create(nullptr);
    RefPtr<Document> framed = Document::create();
    frame->setDocument(framed);
    RefPtr<Document> lone = Document::create();

    const struct {
        const char* acceptCharset; // null: none given
        const char* frameEncoding;
        bool framed;
        const char* expected;
    } cases[] = {
        {"bogus, utf-8", "iso-8859-2", true, "UTF-8"},
        {"bogus,,  koi8-r utf-8", "iso-8859-2", true, "KOI8-R"},
        {"bogus nonsense", "iso-8859-2", true, "ISO-8859-2"},
        {nullptr, "iso-8859-2", true, "ISO-8859-2"},
        {"bogus", "iso-8859-2", false, "ISO-8859-1"},
        {nullptr, nullptr, false, "ISO-8859-1"},
        // A frame whose loader names no valid encoding falls back as a frameless document.
        {"bogus", "no-such-encoding", true, "ISO-8859-1"},
        {nullptr, nullptr, true, "ISO-8859-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.acceptCharset ? c.acceptCharset : "(none)") + " / " +
                     (c.frameEncoding ? c.frameEncoding : "(none)"));
        frame->loader()->setEncoding(c.frameEncoding ? String(c.frameEncoding) : String());
        FormDataBuilder builder;
        if (c.acceptCharset)
            builder.setAcceptCharset(c.acceptCharset);
        TextEncoding encoding = builder.dataEncoding(c.framed ? framed.get() : lone.get());
        EXPECT_EQ(encoding, TextEncoding(c.expected));
    }
    frame->setDocument(nullptr);
}

TEST(FormDataBuilder, BoundaryShape) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    std::string previous;
    for (int i = 0; i < 20; ++i) {
        Zarn::Vector<char> boundary = FormDataBuilder::generateUniqueBoundaryString();
        ASSERT_EQ(boundary.size(), 23u + 16 + 1);
        EXPECT_EQ(boundary[39], '\0');
        const std::string text(boundary.data(), 39);
        EXPECT_EQ(text.substr(0, 23), "----VelmoraFormBoundary");
        EXPECT_EQ(text.find_first_not_of(alphabet, 23), std::string::npos) << text;
        EXPECT_NE(text, previous);
        previous = text;
    }
}

TEST(FormDataBuilder, Escaping) {
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"a c\r\nd&*", "a+c%0D%0Ad%26*"},
        {"\r", "%0D%0A"},
        {"\n", "%0D%0A"},
        {"\r\r\n\n", "%0D%0A%0D%0A%0D%0A"},
        {std::string("x\0y", 3), "x%00y"},
        {"\xE9/\x7F~", "%E9%2F%7F%7E"},
        {"-._*AZaz09", "-._*AZaz09"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escaped(c.in), c.out) << c.in;
}

TEST(FormDataBuilder, KeyValuePairs) {
    Zarn::Vector<char> buffer;
    FormDataBuilder::addKeyValuePairAsFormData(buffer, "q", "x y");
    EXPECT_EQ(str(buffer), "q=x+y");
    FormDataBuilder::addKeyValuePairAsFormData(buffer, "a&b", "");
    EXPECT_EQ(str(buffer), "q=x+y&a%26b=");
}

TEST(FormDataBuilder, MultipartHeaderPieces) {
    Zarn::Vector<char> header;
    FormDataBuilder::beginMultiPartHeader(header, "B", "field");
    FormDataBuilder::addFilenameToMultiPartHeader(header, UTF8Encoding(),
                                                  String::fromUTF8("r\xC3\xA9sum\xC3\xA9.txt"));
    FormDataBuilder::addContentTypeToMultiPartHeader(header, "text/plain");
    FormDataBuilder::finishMultiPartHeader(header);
    FormDataBuilder::addBoundaryToMultiPartHeader(header, "B", true);
    EXPECT_EQ(str(header), "--B\r\nContent-Disposition: form-data; name=\"field\"; "
                           "filename=\"r\xC3\xA9sum\xC3\xA9.txt\"\r\nContent-Type: "
                           "text/plain\r\n\r\n--B--\r\n");

    // Quotes and line breaks in a name or file name stay inside the quoted value. A file name
    // outside the encoding shows question marks.
    header.clear();
    FormDataBuilder::beginMultiPartHeader(header, "B", "a\"b\r\nX-Injected: 1");
    FormDataBuilder::addFilenameToMultiPartHeader(header, Latin1Encoding(),
                                                  String::fromUTF8("\"\n\xE2\x98\x83.txt"));
    EXPECT_EQ(str(header), "--B\r\nContent-Disposition: form-data; "
                           "name=\"a%22b%0D%0AX-Injected: 1\"; filename=\"%22%0A?.txt\"");
}

TEST(FormDataList, LineBreaksBecomeCRLF) {
    FormDataList list(UTF8Encoding());
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"a\nb\nc", "a\r\nb\r\nc"},
        {"a\rb\r\nc", "a\r\nb\r\nc"},
        {"\n\r", "\r\n\r\n"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        list.appendString(String::fromUTF8(c.in));
        EXPECT_EQ(std::string(list.list().last().data().data(), list.list().last().data().length()),
                  c.out);
    }

    // A NUL byte is data: the breaks after it are normalised too and nothing is cut.
    const UChar withNul[] = {'a', 0, '\n', 'b'};
    list.appendString(String(withNul, 4));
    EXPECT_EQ(std::string(list.list().last().data().data(), list.list().last().data().length()),
              std::string("a\0\r\nb", 5));

    // Unencodable characters become entities; given bytes stay as they are.
    FormDataList latin1(Latin1Encoding());
    latin1.appendString(String::fromUTF8("\xE2\x98\x83\n"));
    EXPECT_STREQ(latin1.list().last().data().data(), "&#9731;\r\n");
    latin1.appendString(CString("raw\n"));
    EXPECT_STREQ(latin1.list().last().data().data(), "raw\n");
    EXPECT_EQ(latin1.list().size(), 2u);
    EXPECT_FALSE(latin1.list().last().file());
}

// Runs the oracle over the body and returns its output lines.
std::vector<std::string> oracle(const std::string& arguments, const std::string& body) {
    char path[] = "/tmp/velmora-form-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, body.data(), body.size()), static_cast<ssize_t>(body.size()));
    close(fd);
    const std::string command = "/usr/bin/python3 " VELMORA_SOURCE_DIR
                                "/tests/engine/loader/forms/form_body_oracle.py " +
                                arguments + " " + path;
    std::vector<std::string> lines;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[8192];
        while (std::fgets(line, sizeof line, pipe)) {
            lines.emplace_back(line);
            lines.back().erase(lines.back().find_last_not_of('\n') + 1);
        }
        pclose(pipe);
    }
    unlink(path);
    return lines;
}

std::string hex(const std::string& bytes) {
    if (bytes.empty())
        return "-";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

struct Field {
    std::string name;
    std::string value;
};

// Controls with the awkward bytes: spaces, separators, line breaks of every kind, quotes,
// percent signs, non-ASCII text and an empty value.
const std::vector<Field> awkwardFields = {
    {"q", "two words"},
    {"a&b=c", "1+1=2 & 100%"},
    {"text", "line one\nline two\r\nline three\rend"},
    {"say \"hi\"", "\"quoted\""},
    {"name\r\nX-Injected: yes", "v"},
    {"caf\xC3\xA9", "\xE2\x98\x83 5"},
    {"empty", ""},
};

std::string withCRLF(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST(FormSubmission, UrlencodedBodyParsesBackWithPython) {
    FormSubmitter form;
    form.setMethod("post");
    form.setAcceptCharset("utf-8");
    for (const Field& field : awkwardFields)
        form.addControl(String::fromUTF8(field.name.c_str()),
                        String::fromUTF8(field.value.c_str()));
    FormSubmitter::Submission submission = form.submit(nullptr);
    EXPECT_EQ(TestStrings::utf8(submission.contentType), "application/x-www-form-urlencoded");
    const std::string body = str(FormSubmitter::bytesWithFiles(*submission.body));
    EXPECT_EQ(body.find_first_of("\r\n\" "), std::string::npos) << body;

    std::vector<std::string> pairs = oracle("urlencoded", body);
    ASSERT_EQ(pairs.size(), awkwardFields.size()) << "python3 with urllib.parse is the oracle";
    for (size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i], hex(withCRLF(awkwardFields[i].name)) + " " +
                                hex(withCRLF(awkwardFields[i].value)))
            << awkwardFields[i].name;
    }
}

TEST(FormSubmission, MultipartBodyParsesBackWithPython) {
    char path[] = "/tmp/velmora-upload-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    static const char png[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR--\r\n";
    const std::string fileBytes(png, sizeof png - 1);
    ASSERT_EQ(write(fd, fileBytes.data(), fileBytes.size()),
              static_cast<ssize_t>(fileBytes.size()));
    close(fd);

    FormSubmitter form;
    form.setMethod("POST");
    form.setEnctype("multipart/form-data");
    for (const Field& field : awkwardFields)
        form.addControl(String::fromUTF8(field.name.c_str()),
                        String::fromUTF8(field.value.c_str()));
    form.addFileControl("upload", FormFile::create(path));
    FormSubmitter::Submission submission = form.submit(nullptr);
    const std::string contentType = TestStrings::utf8(submission.contentType);
    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_EQ(contentType.substr(0, prefix.size()), prefix);
    const std::string boundary = contentType.substr(prefix.size());
    const std::string body = str(FormSubmitter::bytesWithFiles(*submission.body));
    unlink(path);

    std::vector<std::string> parts = oracle("multipart " + boundary, body);
    ASSERT_EQ(parts.size(), awkwardFields.size() + 1)
        << "python3's email package is the oracle; the body:\n"
        << body;
    // Without accept-charset or frame the text is Latin-1, non-Latin-1 as entities.
    const std::vector<Field> latin1 = {
        {"q", "two words"},
        {"a&b=c", "1+1=2 & 100%"},
        {"text", "line one\r\nline two\r\nline three\r\nend"},
        {"say %22hi%22", "\"quoted\""},
        {"name%0D%0AX-Injected: yes", "v"},
        {"caf\xE9", "&#9731; 5"},
        {"empty", ""},
    };
    for (size_t i = 0; i < latin1.size(); ++i) {
        EXPECT_EQ(parts[i], hex(latin1[i].name) + " - " + hex(latin1[i].value) + " 1")
            << latin1[i].name;
    }
    EXPECT_EQ(parts.back(),
              hex("upload") + " " + hex(std::string(path).substr(5)) + " " + hex(fileBytes) + " 2");
}

TEST(FormSubmission, PlainTextAndGetForms) {
    FormSubmitter form;
    form.setMethod("post");
    form.setEnctype("text/plain");
    form.addControl("a", "b c");
    form.addControl("d", "e\nf");
    FormSubmitter::Submission submission = form.submit(nullptr);
    EXPECT_EQ(TestStrings::utf8(submission.contentType), "text/plain");
    EXPECT_EQ(str(FormSubmitter::bytesWithFiles(*submission.body)), "a=b c\r\nd=e\r\nf\r\n");

    // A GET form is urlencoded whatever its enctype, a file control sending its file name.
    form.setMethod("get");
    form.setEnctype("multipart/form-data");
    form.addFileControl("f", FormFile::create("/home/u/notes.txt"));
    submission = form.submit(nullptr);
    EXPECT_FALSE(submission.isPost);
    EXPECT_EQ(str(FormSubmitter::bytesWithFiles(*submission.body)), "a=b+c&d=e%0D%0Af&f=notes.txt");
}

TEST(FormSubmission, UTF16AcceptCharsetSubmitsUTF8) {
    FormSubmitter form;
    form.setMethod("post");
    form.setAcceptCharset("utf-16");
    form.addControl("k", String::fromUTF8("\xC3\xA9"));
    FormSubmitter::Submission submission = form.submit(nullptr);
    EXPECT_EQ(submission.encoding, UTF8Encoding());
    EXPECT_EQ(str(FormSubmitter::bytesWithFiles(*submission.body)), "k=%C3%A9");
}

} // namespace
