// Plugin packages and records over real module files: each test lays out plugin directories
// with copies of the test module and manifests written here, and points the process-wide plugin
// database at them.
#include "loader/plugins/PluginPackage.h"

#include "core/loader/plugins/PluginDatabase.h"
#include "core/platform/EventLoop.h"
#include "loader/plugins/PluginData.h"
#include "loader/plugins/PluginInfoStore.h"
#include "platform/text/CString.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Tessaron;
namespace fs = std::filesystem;

namespace {

// A temporary plugin directory.
class PluginDirectory {
public:
    PluginDirectory() {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/velmora-plugins-XXXXXX";
        m_path = mkdtemp(name);
    }
    // The directory goes with the object, so pass it by reference or pointer: a copy would delete
    // the same tree when it is destroyed.
    ~PluginDirectory() { fs::remove_all(m_path); }

    // <name>.so, a copy of the test module, with the manifest text beside it.
    std::string add(const std::string& name, const std::string& manifest) const {
        std::string module = m_path + "/" + name + ".so";
        // Overwriting lets a test reuse one name for many manifests, as the version cases do with
        // "flash".
        fs::copy_file(VELMORA_TEST_PLUGIN, module, fs::copy_options::overwrite_existing);
        // The temporary stream is closed at the end of this statement, so the manifest is complete
        // on disk before a caller creates a package from it.
        std::ofstream(m_path + "/" + name + ".manifest") << manifest;
        return module;
    }
    // A manifest for one plugin with the given name and extra lines.
    static std::string manifest(const std::string& name, const std::string& lines) {
        return "name = " + name + "\n" + lines;
    }
    String path() const { return String::fromUTF8(m_path.c_str()); }

private:
    std::string m_path;
};

class PluginTest : public ::testing::Test {
protected:
    // The database outlives the test, so it is emptied here. This runs before the fixture's own
    // directory is deleted, because members are destroyed after TearDown.
    void TearDown() override { use({}); }

    // Points the database at these directories (the first is the preferred one) and rescans.
    static void use(std::vector<const PluginDirectory*> directories) {
        Zarn::Vector<String> paths;
        for (auto* directory : directories)
            paths.append(directory->path());
        PluginDatabase* database = PluginDatabase::installedPlugins(false);
        database->setPluginDirectories(paths);
        database->refresh();
    }

    // Creates a package straight from the module path without going through the database. The
    // result is null when the module or a usable manifest is missing, so callers check it before
    // use.
    static RefPtr<PluginPackage> package(const std::string& modulePath) {
        long modified = 0;
        return PluginPackage::createPackage(String::fromUTF8(modulePath.c_str()), modified);
    }

    PluginDirectory directory;
};

TEST_F(PluginTest, ModuleVersionFromTheDescription) {
    struct Case {
        const char* description;
        // The major number fills the top byte, the minor the next one and the revision the low 16
        // bits: 10.1 r53 gives 0x0A, 0x01 and 0x0035. A major of 300 is 0x12C, of which 0x2C
        // remains.
        uint32_t version;
    } cases[] = {
        {"Shockwave Flash 10.1 r53", 0x0A010035},
        {"Shockwave Flash 9.0 b2", 0x09000002},
        {"Shockwave Flash 10.1.2 r53", 0x0A000035}, // three parts: no minor
        {"Shockwave Flash 300.1 r1", 0x2C010001},   // the major keeps its low 8 bits
        {"Shockwave Flash 9", 0},                   // 17 characters: too short
        {"shockwave flash 10.1 r53", 0},            // the words are compared with case
        {"Shockwave Flash 10.1 d53", 0x0A010000},   // neither r nor b: no revision
        {"Shockwave Flash 10.1 r", 0x0A010000},     // a lone r: no revision
        {"Shockwave Flash x.1 r7", 0x00010007},     // a major that does not convert
        {"Another Plugin 10.1 r53", 0},
    };
    for (const Case& c : cases) {
        RefPtr<PluginPackage> p = package(directory.add(
            "flash", PluginDirectory::manifest("Flash", std::string("description = ") +
                                                            c.description + "\nmime = a/b::\n")));
        ASSERT_TRUE(p) << c.description;
        EXPECT_EQ(p->moduleVersion(), c.version) << c.description;
    }
}

TEST_F(PluginTest, PackagesComeFromModulesWithAUsableManifest) {
    // A mime line holds the type, its extensions and a description, separated by colons. Blanks
    // around the parts are dropped, and comment and empty lines are skipped.
    std::string module = directory.add(
        "good", "# comment\n\nname = Good\ndescription = Does things\n"
                "mime = application/x-good : swf, spl : Good data\nmime = text/x-bare::Bare\n"
                "mime = application/x-good:other:Repeated type keeps its first line\n"
                "quirks = 0x800\n");
    RefPtr<PluginPackage> good = package(module);
    ASSERT_TRUE(good);
    EXPECT_EQ(TestStrings::utf8(good->name()), "Good");
    EXPECT_EQ(TestStrings::utf8(good->description()), "Does things");
    EXPECT_EQ(TestStrings::utf8(good->fileName()), "good.so");
    EXPECT_EQ(good->parentDirectory(), directory.path());
    EXPECT_EQ(good->quirks(), 0x800u);
    // Three mime lines leave two types because application/x-good appears twice and its first line
    // wins.
    EXPECT_EQ(good->mimeToDescriptions().size(), 2u);
    EXPECT_EQ(TestStrings::utf8(good->mimeToDescriptions().get("application/x-good")), "Good data");
    auto extensions = good->mimeToExtensions().get("application/x-good");
    ASSERT_EQ(extensions.size(), 2u);
    EXPECT_EQ(TestStrings::utf8(extensions[0]), "swf");
    EXPECT_EQ(TestStrings::utf8(extensions[1]), "spl");
    // A type with no extensions is left out of this map, although it has an entry among the
    // descriptions. Code that walks the types should therefore start from the descriptions.
    EXPECT_FALSE(good->mimeToExtensions().contains("text/x-bare"));
    // Creating a package does not load its module; load() does that.
    EXPECT_FALSE(good->isLoaded());
    EXPECT_EQ(good->loadCount(), 0);

    // Each manifest breaks one rule and is otherwise complete, so the rejection can be traced to
    // that rule. One bad line rejects the whole plugin; it is not skipped.
    const char* unusable[] = {
        "description = no name\nmime = a/b::\n",
        "name = No types\n",
        "name = Bad line\nmime = a/b::\njunk\n",
        "name = Bad key\nmime = a/b::\ncolour = red\n",
        "name = Bad type\nmime = :x:y\n",
        "name = Bad quirks\nmime = a/b::\nquirks = many\n",
        "name = Bad quirks\nmime = a/b::\nquirks = -1\n",
        "name = \xff\xfe\nmime = a/b::\n", // not UTF-8
    };
    for (const char* manifest : unusable)
        EXPECT_FALSE(package(directory.add("bad", manifest))) << manifest;
    EXPECT_FALSE(package(directory.add("big", std::string(70000, '#'))));
    fs::remove(module);
    EXPECT_FALSE(package(module)) << "the manifest alone is no plugin";
}

TEST_F(PluginTest, OrderOfPackages) {
    PluginDirectory preferred;
    // This tells the database which directory is preferred, and the comparisons below depend on
    // it. Both directories are still empty, so the packages are made by hand afterwards.
    use({&preferred, &directory});
    auto make = [](const PluginDirectory& where, const std::string& file, const std::string& name,
                   const std::string& lines) {
        return package(where.add(file, PluginDirectory::manifest(name, "mime = a/b::\n" + lines)));
    };
    RefPtr<PluginPackage> plain = make(directory, "plain", "Zeta", "");
    // By name alone Alpha would come before Zeta, so only the quirk can put this package last. In
    // the same way the preferred directory has to outweigh the name for the next package.
    RefPtr<PluginPackage> last = make(directory, "last", "Alpha", "quirks = 0x800\n");
    RefPtr<PluginPackage> inPreferred = make(preferred, "pref", "Zeta", "");
    RefPtr<PluginPackage> alpha = make(directory, "alpha", "Alpha", "");
    // The description gives version 0x0B000001, while plain has no description and so version 0.
    // The names are equal, which leaves the version to decide.
    RefPtr<PluginPackage> newer =
        make(directory, "newer", "Zeta", "description = Shockwave Flash 11.0 r1\n");
    RefPtr<PluginPackage> same = make(directory, "same", "Zeta", "");

    EXPECT_LT(plain->compare(*last), 0) << "the quirk sorts last whatever the name";
    EXPECT_GT(last->compare(*plain), 0);
    EXPECT_LT(inPreferred->compare(*alpha), 0) << "the preferred directory comes first";
    EXPECT_GT(alpha->compare(*inPreferred), 0);
    EXPECT_LT(alpha->compare(*plain), 0) << "then the name";
    EXPECT_LT(newer->compare(*plain), 0) << "then the newer module";
    EXPECT_GT(plain->compare(*newer), 0);
    // The two differ in file name only, and that plays no part in the order.
    EXPECT_EQ(plain->compare(*same), 0);

    PluginDirectory other;
    RefPtr<PluginPackage> elsewhere = make(other, "plain", "Zeta", "");
    int byDirectory = plain->compare(*elsewhere);
    EXPECT_NE(byDirectory, 0) << "last, the parent directory";
    // The temporary names are random, so the expected sign is worked out from the two paths
    // instead of being fixed.
    EXPECT_EQ(byDirectory < 0,
              TestStrings::utf8(directory.path()) < TestStrings::utf8(other.path()));
}

TEST_F(PluginTest, UnloadCountsHoldsAndReleasesTheModuleFromATimer) {
    RefPtr<PluginPackage> p = package(directory.add("counted", "name = C\nmime = a/b::\n"));
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->load());
    ASSERT_TRUE(p->load());
    EXPECT_EQ(p->loadCount(), 2);
    // These point at counters inside the loaded module, so they are usable only while it stays
    // mapped.
    auto* initialized = static_cast<int*>(dlsym(p->module(), "testPluginInitializeCount"));
    auto* shutdowns = static_cast<int*>(dlsym(p->module(), "testPluginShutdownCount"));
    ASSERT_TRUE(initialized && shutdowns);
    EXPECT_EQ(*initialized, 1) << "started once for both holds";

    p->unload();
    EXPECT_EQ(p->loadCount(), 1);
    EXPECT_EQ(*shutdowns, 0);
    EXPECT_TRUE(p->isLoaded());
    p->unload();
    // The last hold shuts the plugin down at once, but the module itself is released later from
    // the event loop. That delay is why the counter can still be read here.
    EXPECT_EQ(*shutdowns, 1);
    EXPECT_FALSE(p->isLoaded());
    EXPECT_TRUE(p->isReleasePending());
    // With no holds left, a further unload must not shut the plugin down a second time.
    p->unload();
    EXPECT_EQ(*shutdowns, 1);

    EXPECT_TRUE(p->module());
    // The limit of ten passes makes a release that does not come fail the check below instead of
    // hanging the test.
    for (int pass = 0; pass < 10 && p->isReleasePending(); ++pass)
        EventLoop::cycle();
    EXPECT_FALSE(p->isReleasePending());
    EXPECT_FALSE(p->module());

    // Loaded again, then dropped while held: the destructor shuts it down once more.
    ASSERT_TRUE(p->load());
    // The module was released and loaded again, possibly at another address, so the old pointer is
    // looked up anew. The count is compared with a fresh reading, since it may or may not have
    // started over.
    shutdowns = static_cast<int*>(dlsym(p->module(), "testPluginShutdownCount"));
    int before = *shutdowns;
    p = nullptr;
    EXPECT_EQ(*shutdowns, before + 1);
}

TEST_F(PluginTest, RecordsOfThePluginsAndThePage) {
    PluginDirectory second;
    directory.add("a",
                  PluginDirectory::manifest("First", "description = first one\n"
                                                     "mime = application/x-shared:swf,spl:Shared\n"
                                                     "mime = application/x-bare::Bare\n"));
    second.add("b", PluginDirectory::manifest("Second", "mime = application/x-shared:x:Again\n"
                                                        "mime = application/x-own:own:Own\n"));
    // Both plugins offer application/x-shared. Lookups by that type must answer First, whose
    // directory is listed first.
    use({&directory, &second});

    PluginInfoStore store;
    ASSERT_EQ(store.pluginCount(), 2u);
    // Valid indexes are 0 and 1; one past the end gives null.
    EXPECT_FALSE(store.createPluginInfoForPluginAtIndex(2));
    EXPECT_TRUE(store.supportsMIMEType("application/x-own"));
    EXPECT_FALSE(store.supportsMIMEType("application/x-OWN"));
    EXPECT_EQ(TestStrings::utf8(store.pluginNameForMIMEType("application/x-shared")), "First");
    EXPECT_TRUE(store.pluginNameForMIMEType("text/plain").isNull());

    PluginInfo* info = store.createPluginInfoForPluginAtIndex(0);
    ASSERT_TRUE(info);
    EXPECT_EQ(TestStrings::utf8(info->name), "First");
    EXPECT_EQ(TestStrings::utf8(info->file), "a.so");
    EXPECT_EQ(TestStrings::utf8(info->desc), "first one");
    ASSERT_EQ(info->mimes.size(), 2u);
    for (MimeClassInfo* mime : info->mimes) {
        EXPECT_EQ(mime->plugin, info);
        // The records are told apart by type, so the test does not depend on their order.
        // Extensions are joined with commas, and a type without any has null suffixes, not empty
        // ones.
        if (mime->type == "application/x-shared")
            EXPECT_EQ(TestStrings::utf8(mime->suffixes), "swf,spl");
        else
            EXPECT_TRUE(mime->suffixes.isNull());
    }
    // The caller owns the info and its mime records. They are separate allocations, so the records
    // are deleted first, while the list that holds them still exists.
    for (MimeClassInfo* mime : info->mimes)
        delete mime;
    delete info;

    RefPtr<PluginData> data = PluginData::create(nullptr);
    ASSERT_EQ(data->plugins().size(), 2u);
    // The shared type is counted once for each plugin, so two plugins with two types each give
    // four records. Index 3 is then the second record of the second plugin.
    ASSERT_EQ(data->mimes().size(), 4u);
    // Flattened in plugin order, each plugin's records in its own order.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(data->mimes()[i], data->plugins()[i / 2]->mimes[i % 2]) << i;
    EXPECT_EQ(TestStrings::utf8(data->pluginNameForMimeType("application/x-shared")), "First");
    EXPECT_EQ(TestStrings::utf8(data->pluginNameForMimeType("application/x-own")), "Second");
    EXPECT_TRUE(data->supportsMimeType("application/x-bare"));
    EXPECT_FALSE(data->supportsMimeType("Application/X-Bare"));
    EXPECT_TRUE(data->pluginNameForMimeType("Application/X-Shared").isNull());
}

TEST_F(PluginTest, TheDatabaseFollowsTheDirectories) {
    directory.add("one", PluginDirectory::manifest("One", "mime = application/x-one:one:One\n"));
    use({&directory});
    PluginDatabase* database = PluginDatabase::installedPlugins(false);
    ASSERT_EQ(database->plugins().size(), 1u);
    // A plain pointer, good only while the database keeps this package. An unchanged rescan must
    // keep the same object, but the later one that drops the plugin ends its use.
    PluginPackage* one = database->plugins()[0];
    EXPECT_FALSE(database->refresh()) << "nothing changed";
    EXPECT_EQ(database->plugins()[0], one);

    String type;
    // The extension is in capitals while the manifest says "one", so extensions match without
    // regard to case, unlike MIME types. The type starts out null and findPlugin fills it in.
    KURL url(String("http://example.com/files/movie.ONE"));
    EXPECT_EQ(database->findPlugin(url, type), one) << "chosen by the URL's extension";
    EXPECT_EQ(TestStrings::utf8(type), "application/x-one");

    directory.add("two", PluginDirectory::manifest("Two", "mime = application/x-two::Two\n"));
    // Only the module is deleted and its manifest stays behind. One plugin goes as another
    // arrives, so the count remains 1 and refresh() has to notice more than a changed number.
    fs::remove(TestStrings::utf8(directory.path()) + "/one.so");
    EXPECT_TRUE(database->refresh());
    ASSERT_EQ(database->plugins().size(), 1u);
    EXPECT_EQ(TestStrings::utf8(database->plugins()[0]->name()), "Two");
    refreshPlugins(true);
    EXPECT_EQ(database->plugins().size(), 1u);
}

} // namespace
