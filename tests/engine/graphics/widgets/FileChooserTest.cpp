// The file chooser's names, icons and change notifications.
#include "graphics/widgets/FileChooser.h"

#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tessaron;

namespace {

// Drives FileChooser through its public calls and checks the names, icon and notifications that
// result. This client adds one to changes for each valueChanged call, so a test can tell a new
// selection from a repeated one. The names function builds the lists passed to chooseFiles, and
// held turns engine lists back into standard strings that gtest can compare and print. The count
// is not reset within a test, so an expected number includes the changes before it.
class CountingClient : public FileChooserClient {
public:
    void valueChanged() override { ++changes; }
    bool allowsMultipleFiles() override { return true; }
    int changes = 0;
};

Zarn::Vector<String> names(std::initializer_list<const char*> list) {
    Zarn::Vector<String> result;
    for (const char* name : list)
        result.append(String(name));
    return result;
}

// Keeps an empty name as an entry of its own: a list with one empty name gives one empty string,
// not an empty list.
std::vector<std::string> held(const Zarn::Vector<String>& list) {
    std::vector<std::string> result;
    for (const String& name : list)
        result.push_back(TestStrings::utf8(name));
    return result;
}

using Strings = std::vector<std::string>;

TEST(FileChooser, CreateHoldsTheInitialNameEvenWhenEmpty) {
    CountingClient client;
    for (const char* initial : {"", "/tmp/a.txt"}) {
        RefPtr<FileChooser> chooser = FileChooser::create(&client, initial);
        EXPECT_EQ(held(chooser->filenames()), Strings{initial});
        ASSERT_TRUE(chooser->icon());
        EXPECT_FALSE(chooser->icon()->isForSeveralFiles());
        EXPECT_EQ(held(chooser->icon()->filenames()), Strings{initial});
    }
    EXPECT_EQ(client.changes, 0);
}

TEST(FileChooser, ChoosingTheSameSingleFileTwiceNotifiesOnce) {
    CountingClient client;
    RefPtr<FileChooser> chooser = FileChooser::create(&client, "");
    chooser->chooseFile("/home/u/photo.png");
    chooser->chooseFile("/home/u/photo.png");
    // The first call replaces the empty name and counts; the second finds the name already held,
    // so the total stays at 1.
    EXPECT_EQ(client.changes, 1);
    EXPECT_EQ(held(chooser->filenames()), Strings{"/home/u/photo.png"});
    EXPECT_EQ(held(chooser->icon()->filenames()), Strings{"/home/u/photo.png"});

    // Holding that name among others is not holding exactly it.
    chooser->chooseFiles(names({"/home/u/photo.png", "/home/u/b"}));
    chooser->chooseFile("/home/u/photo.png");
    // The pair brings the total to 2, and narrowing it to the single name brings it to 3.
    EXPECT_EQ(client.changes, 3);
}

TEST(FileChooser, ChooseFilesPicksTheIconByCountAndIgnoresTheSameList) {
    CountingClient client;
    RefPtr<FileChooser> chooser = FileChooser::create(&client, "");

    chooser->chooseFiles(names({"/a", "/b", "/c"}));
    EXPECT_EQ(client.changes, 1);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(held(chooser->filenames()), (Strings{"/a", "/b", "/c"}));
    EXPECT_TRUE(chooser->icon()->isForSeveralFiles());
    EXPECT_EQ(held(chooser->icon()->filenames()), (Strings{"/a", "/b", "/c"}));

    // A newly built list with equal contents, so the match has to be by names and not by list
    // object.
    chooser->chooseFiles(names({"/a", "/b", "/c"}));
    EXPECT_EQ(client.changes, 1);

    // Same names in another order is a change.
    chooser->chooseFiles(names({"/b", "/a", "/c"}));
    EXPECT_EQ(client.changes, 2);

    chooser->chooseFiles(names({"/only"}));
    EXPECT_EQ(client.changes, 3);
    EXPECT_FALSE(chooser->icon()->isForSeveralFiles());
    EXPECT_EQ(held(chooser->icon()->filenames()), Strings{"/only"});

    // Going from one name to none is a change, and it leaves no icon at all.
    chooser->chooseFiles(names({}));
    EXPECT_EQ(client.changes, 4);
    EXPECT_TRUE(chooser->filenames().isEmpty());
    EXPECT_EQ(chooser->icon(), nullptr);
}

TEST(FileChooser, ClearDoesNotNotifyAndThenAnEmptyListIsNoChange) {
    CountingClient client;
    RefPtr<FileChooser> chooser = FileChooser::create(&client, "/start");
    chooser->clear();
    EXPECT_EQ(client.changes, 0);
    EXPECT_TRUE(chooser->filenames().isEmpty());
    // Zero capacity means that clear gives up the list's storage as well as its entries.
    EXPECT_EQ(chooser->filenames().capacity(), 0u);
    EXPECT_EQ(chooser->icon(), nullptr);

    chooser->chooseFiles(names({}));
    EXPECT_EQ(client.changes, 0);
}

TEST(FileChooser, WorksWithoutAClient) {
    RefPtr<FileChooser> chooser = FileChooser::create(nullptr, "/a");
    chooser->chooseFile("/b");
    chooser->chooseFiles(names({"/c", "/d"}));
    EXPECT_EQ(held(chooser->filenames()), (Strings{"/c", "/d"}));

    CountingClient client;
    RefPtr<FileChooser> disconnected = FileChooser::create(&client, "/a");
    // Without this call, going from /a to /b would raise the count to 1.
    disconnected->disconnectClient();
    disconnected->chooseFile("/b");
    EXPECT_EQ(client.changes, 0);
}

TEST(FileChooser, ChooseIconForAList) {
    EXPECT_EQ(FileChooser::chooseIcon(names({})), nullptr);
    RefPtr<Icon> one = FileChooser::chooseIcon(names({"/x"}));
    EXPECT_FALSE(one->isForSeveralFiles());
    RefPtr<Icon> two = FileChooser::chooseIcon(names({"/x", "/y"}));
    EXPECT_TRUE(two->isForSeveralFiles());
    EXPECT_EQ(held(two->filenames()), (Strings{"/x", "/y"}));
}

} // namespace
