// Request bodies: how elements are built, flattened and copied, and the life of replacement
// files made for uploads.
#include "network/FormData.h"

#include "core/loader/page/ChromeClient.h"
#include "tests/engine/network/NetworkTestSupport.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Tessaron;
using TestStrings::narrow;

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Hands out the paths it was given for each chosen file, and counts the questions.
class ReplacingChromeClient : public ChromeClient {
public:
    String replacementFileForUpload(const String& chosen) override {
        ++questions;
        asked.push_back(narrow(chosen));
        return replacement;
    }

    String replacement;
    int questions = 0;
    std::vector<std::string> asked;
};

TEST(FormData, CreateFormsHoldOneByteElement) {
    const char bytes[] = {'a', '\0', 'b'};
    Zarn::Vector<char> vector;
    vector.append(bytes, 3);
    RefPtr<FormData> bodies[] = {FormData::create(bytes, 3), FormData::create(vector),
                                 FormData::create(CString(bytes, 3))};
    for (const RefPtr<FormData>& body : bodies) {
        ASSERT_EQ(body->elements().size(), 1u);
        EXPECT_EQ(body->elements()[0].m_type, FormDataElement::data);
        EXPECT_EQ(bytesOf(body->elements()[0].m_data), std::string(bytes, 3));
        EXPECT_EQ(body->identifier(), 0);
        EXPECT_FALSE(body->filesGenerated());
        EXPECT_FALSE(body->outsideFlag());
        EXPECT_EQ(body->refCount(), 1);
    }
    EXPECT_TRUE(FormData::create()->isEmpty());
}

TEST(FormData, BytesExtendAByteElementAndFollowAFileInANewOne) {
    RefPtr<FormData> body = FormData::create();
    body->appendData("abc", 3);
    body->appendData("de", 2);
    ASSERT_EQ(body->elements().size(), 1u);
    EXPECT_EQ(bytesOf(body->elements()[0].m_data), "abcde");

    body->appendFile("/tmp/upload", true);
    body->appendData("f", 1);
    ASSERT_EQ(body->elements().size(), 3u);
    const FormDataElement& file = body->elements()[1];
    EXPECT_EQ(file.m_type, FormDataElement::encodedFile);
    EXPECT_EQ(narrow(file.m_filename), "/tmp/upload");
    EXPECT_TRUE(file.m_data.isEmpty());
    EXPECT_TRUE(file.m_replacementPath.isNull());
    EXPECT_TRUE(file.m_wantsReplacement);
    EXPECT_EQ(bytesOf(body->elements()[2].m_data), "f");
}

TEST(FormData, FlattenJoinsTheByteRunsAndSkipsFiles) {
    RefPtr<FormData> body = FormData::create("ab", 2);
    body->appendFile("/tmp/x", false);
    body->appendData("cd", 2);
    Zarn::Vector<char> out;
    out.append("stale", 5);
    body->flatten(out);
    EXPECT_EQ(bytesOf(out), "abcd");

    RefPtr<FormData> filesOnly = FormData::create();
    filesOnly->appendFile("/tmp/x", false);
    filesOnly->appendFile("/tmp/y", false);
    filesOnly->flatten(out);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(filesOnly->flattenToString().isEmpty());

    // Each byte becomes the character of the same value.
    String text = FormData::create("A\xE9", 2)->flattenToString();
    ASSERT_EQ(text.length(), 2u);
    EXPECT_EQ(text[0], 0x41);
    EXPECT_EQ(text[1], 0xE9);
}

TEST(FormData, CopyKeepsTheIdentifierButNotTheOutsideFlagOrForeignFiles) {
    ReplacingChromeClient client;
    // A path that names nothing on disk, so deleting it at the end is harmless.
    client.replacement = "/nonexistent-velmora/upload";
    RefPtr<FormData> body = FormData::create("ab", 2);
    body->appendFile("/tmp/chosen", true);
    body->setIdentifier(42);
    body->setOutsideFlag(true);

    RefPtr<FormData> plain = body->copy();
    EXPECT_EQ(plain->identifier(), 42);
    EXPECT_FALSE(plain->outsideFlag());
    EXPECT_EQ(plain->refCount(), 1);
    ASSERT_EQ(plain->elements().size(), 2u);
    EXPECT_EQ(bytesOf(plain->elements()[0].m_data), "ab");
    EXPECT_EQ(plain->elements()[1].m_filename.impl(), body->elements()[1].m_filename.impl());
    EXPECT_TRUE(plain->elements()[1].m_wantsReplacement);

    body->generateFiles(&client);
    RefPtr<FormData> copy = body->copy();
    EXPECT_FALSE(copy->filesGenerated());
    EXPECT_TRUE(copy->elements()[1].m_replacementPath.isNull());
    EXPECT_EQ(narrow(body->elements()[1].m_replacementPath), "/nonexistent-velmora/upload");

    RefPtr<FormData> deep = body->deepCopy();
    EXPECT_EQ(deep->identifier(), 0);
    EXPECT_TRUE(deep->outsideFlag());
    EXPECT_FALSE(deep->filesGenerated());
    ASSERT_EQ(deep->elements().size(), 2u);
    EXPECT_NE(deep->elements()[0].m_data.data(), body->elements()[0].m_data.data());
    EXPECT_EQ(bytesOf(deep->elements()[0].m_data), "ab");
    // The deep copy may go to another thread: its file name is a body of its own.
    const FormDataElement& file = deep->elements()[1];
    EXPECT_EQ(narrow(file.m_filename), "/tmp/chosen");
    EXPECT_NE(file.m_filename.impl(), body->elements()[1].m_filename.impl());
    EXPECT_TRUE(file.m_replacementPath.isNull());
    EXPECT_TRUE(file.m_wantsReplacement);
}

TEST(FormData, GenerateFilesAsksOnceForTheFilesThatWantIt) {
    ReplacingChromeClient client;
    RefPtr<FormData> none = FormData::create();
    none->appendFile("/tmp/a", false);
    none->generateFiles(&client);
    EXPECT_FALSE(none->filesGenerated());
    EXPECT_EQ(client.questions, 0);

    // An empty answer still counts as asked.
    RefPtr<FormData> body = FormData::create();
    body->appendFile("/tmp/a", false);
    body->appendFile("/tmp/b", true);
    body->appendData("x", 1);
    body->appendFile("/tmp/c", true);
    body->generateFiles(&client);
    body->generateFiles(&client);
    EXPECT_TRUE(body->filesGenerated());
    EXPECT_EQ(client.asked, (std::vector<std::string>{"/tmp/b", "/tmp/c"}));

    EXPECT_FALSE(FormData::create()->filesGenerated());
    RefPtr<FormData> empty = FormData::create();
    empty->generateFiles(&client);
    EXPECT_EQ(client.questions, 2);
}

class FormDataFilesTest : public ScratchDirectoryTest {};

TEST_F(FormDataFilesTest, DestroyingABodyDeletesItsReplacementsAndTheirEmptyDirectories) {
    ASSERT_EQ(mkdir(path("made").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(path("shared").c_str(), 0700), 0);
    ReplacingChromeClient client;
    RefPtr<FormData> body = FormData::create();
    body->appendFile(String::fromUTF8(writeFile("chosen", "user data").c_str()), true);
    client.replacement = String::fromUTF8(writeFile("made/replacement", "r").c_str());
    body->generateFiles(&client);
    // A second body whose replacement shares its directory with a file that stays.
    RefPtr<FormData> other = FormData::create();
    other->appendFile("/tmp/elsewhere", true);
    client.replacement = String::fromUTF8(writeFile("shared/replacement", "r").c_str());
    other->generateFiles(&client);
    writeFile("shared/keep", "k");

    body = nullptr;
    other = nullptr;
    EXPECT_FALSE(exists(path("made/replacement")));
    EXPECT_FALSE(exists(path("made")));
    EXPECT_FALSE(exists(path("shared/replacement")));
    EXPECT_TRUE(exists(path("shared/keep")));
    EXPECT_TRUE(exists(path("chosen")));
}

TEST_F(FormDataFilesTest, AReplacementThatIsTheChosenFileIsNeverDeleted) {
    std::string chosen = writeFile("chosen", "user data");
    ReplacingChromeClient client;
    client.replacement = String::fromUTF8(chosen.c_str());
    RefPtr<FormData> body = FormData::create();
    body->appendFile(client.replacement, true);
    body->generateFiles(&client);
    body->removeGeneratedFilesIfNeeded();
    EXPECT_FALSE(body->filesGenerated());
    EXPECT_TRUE(body->elements()[0].m_replacementPath.isNull());
    EXPECT_TRUE(exists(chosen));
}

} // namespace
