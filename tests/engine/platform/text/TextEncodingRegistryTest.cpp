// The encoding registry and TextEncoding: loose name matching, the canonical names and aliases
// of the built-in families, the one-way base-to-extended state (checked in fresh child
// processes, since the state belongs to the whole process) and the answers that depend on it.
#include "platform/text/TextEncodingRegistry.h"
#include "platform/text/TextEncoding.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Tessaron;

namespace {

// In a child process gtest's expectations are not reported: a failed check names itself on
// stderr and ends the child with status 1.
#define CHILD_CHECK(condition)                                                                     \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "failed: %s (line %d)\n", #condition, __LINE__);                  \
            std::_Exit(1);                                                                         \
        }                                                                                          \
    } while (0)

// Each death-test child re-runs the test binary from the start, so it sees a registry that
// no earlier test has touched.
class TextEncodingRegistryChild : public ::testing::Test {
protected:
    // The style must be set before EXPECT_EXIT runs. With gtest's fast style the child is a plain
    // fork of the current process, so it would inherit a registry that earlier tests may have
    // extended, and the base-state checks would fail.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Returns the registry's own pointer, or null when nothing matches, so callers can compare results
// by identity as well as by text.
const char* canonical(const char* name) {
    return atomicCanonicalTextEncodingName(name);
}

// Takes the length from the string instead of looking for a terminator. The cast relies on UChar
// being a 16-bit unit like char16_t.
const char* canonical(const std::u16string& name) {
    return atomicCanonicalTextEncodingName(reinterpret_cast<const Tessaron::UChar*>(name.data()),
                                           static_cast<unsigned>(name.size()));
}

// The order of the steps is the test: base-state answers first, then one name that misses, then
// the same questions again. The state never goes back, so an unknown name or an extended-only
// encoding placed earlier would break the checks above the miss. Success is exit status 0, while
// CHILD_CHECK leaves with 1.
void baseThenExtendedState() {
    // Hits in the base set leave it unextended.
    CHILD_CHECK(noExtendedTextEncodingNameUsed());
    // These values are made in the base state and kept to the end, because later checks ask the
    // same objects again after the set has grown.
    TextEncoding latin1("latin1");
    TextEncoding eucJPBefore("EUC-JP");
    TextEncoding shiftJIS("Shift_JIS");
    CHILD_CHECK(latin1.isValid() && eucJPBefore.isValid() && shiftJIS.isValid());
    CHILD_CHECK(UTF8Encoding().isValid());
    CHILD_CHECK(noExtendedTextEncodingNameUsed());

    // Base-state answers.
    CHILD_CHECK(eucJPBefore.backslashCharacter() == '\\');
    // In the base state even EUC-JP shows a plain backslash and does not count as Japanese. The
    // same calls on the same objects give other answers after the miss below.
    CHILD_CHECK(eucJPBefore.backslashAsCurrencySymbol() == '\\');
    CHILD_CHECK(!shiftJIS.isJapanese());
    CHILD_CHECK(!eucJPBefore.isJapanese());
    CHILD_CHECK(UTF16LittleEndianEncoding().isNonByteBasedEncoding());
    CHILD_CHECK(!UTF8Encoding().isUTF7Encoding());
    CHILD_CHECK(!std::strcmp(eucJPBefore.domName(), "EUC-JP"));
    CHILD_CHECK(noExtendedTextEncodingNameUsed());

    // Sixty-four letters in a UTF-16 name give null without a lookup, so nothing misses.
    CHILD_CHECK(!canonical(std::u16string(64, u'x')));
    CHILD_CHECK(noExtendedTextEncodingNameUsed());

    // The first miss: a 63-letter name is looked up, finds nothing and extends the set.
    CHILD_CHECK(!canonical(std::u16string(63, u'x') + u"-_-. :"));
    // The six punctuation marks at the end are dropped before the length is judged, so this name
    // of 69 units counts as 63 and passes the limit that stopped the 64 letters above.
    CHILD_CHECK(!noExtendedTextEncodingNameUsed());

    // A value made before keeps its backslash character; one made now differs.
    CHILD_CHECK(eucJPBefore.backslashCharacter() == '\\');
    // The same object now gives the yen sign here while backslashCharacter() still gives the
    // backslash: one answer was settled when the value was made, the other is worked out at the
    // time of the call.
    CHILD_CHECK(eucJPBefore.backslashAsCurrencySymbol() == 0x00A5);
    TextEncoding eucJPAfter("EUC-JP");
    // Equality holds although the two values carry different backslash characters, so that
    // character plays no part in the comparison.
    CHILD_CHECK(eucJPAfter == eucJPBefore);
    CHILD_CHECK(eucJPAfter.backslashCharacter() == 0x00A5);
    CHILD_CHECK(TextEncoding("latin1").backslashCharacter() == '\\');

    // This object answered false before the miss and was not rebuilt, so isJapanese() depends on
    // the state of the process at the time of the call. Code that keeps the answer from the base
    // state would hold an outdated one.
    CHILD_CHECK(shiftJIS.isJapanese());
    CHILD_CHECK(eucJPBefore.isJapanese());
    CHILD_CHECK(TextEncoding("ISO-2022-JP").isJapanese());
    CHILD_CHECK(TextEncoding("cp932").isJapanese());
    CHILD_CHECK(!latin1.isJapanese());
    CHILD_CHECK(!TextEncoding().isJapanese());

    TextEncoding utf32("UTF-32LE");
    CHILD_CHECK(utf32.isValid() && utf32.isNonByteBasedEncoding());
    CHILD_CHECK(utf32.closestByteBasedEquivalent() == UTF8Encoding());
    CHILD_CHECK(UTF32BigEndianEncoding().encodingForFormSubmission() == UTF8Encoding());

    // UTF-7 is byte-based, yet forms are not submitted in it: it becomes UTF-8 here, while
    // closestByteBasedEquivalent() leaves it alone, as a later test checks.
    TextEncoding utf7("UTF-7");
    CHILD_CHECK(utf7.isValid() && utf7.isUTF7Encoding());
    CHILD_CHECK(utf7.encodingForFormSubmission() == UTF8Encoding());
    CHILD_CHECK(TextEncoding("ISO-8859-8").usesVisualOrdering());
    CHILD_CHECK(!TextEncoding("ISO-8859-7").usesVisualOrdering());
    // The logical-order Hebrew label decodes alike but is not visually ordered.
    TextEncoding logicalHebrew("iso-8859-8-i");
    // The logical-order label has a canonical name of its own. Were it folded into ISO-8859-8, the
    // two could not answer usesVisualOrdering() differently.
    CHILD_CHECK(logicalHebrew.isValid() && !std::strcmp(logicalHebrew.name(), "ISO-8859-8-I"));
    CHILD_CHECK(!logicalHebrew.usesVisualOrdering());
    CHILD_CHECK(TextEncoding("ISO-8859-8-E").usesVisualOrdering());
    bool sawHebrewError = false;
    CHILD_CHECK(logicalHebrew.decode("\xE0", 1, false, sawHebrewError) ==
                TextEncoding("ISO-8859-8").decode("\xE0", 1, false, sawHebrewError));
    // The comparison above would also pass if both sides gave the same nonsense, so this pins the
    // letter: byte E0 is the Hebrew alef, U+05D0.
    CHILD_CHECK(logicalHebrew.decode("\xE0", 1, false, sawHebrewError)[0] == 0x05D0);
    CHILD_CHECK(!std::strcmp(TextEncoding("windows-949").domName(), "EUC-KR"));
    // An invalid encoding may give zero or a backslash; the check only rules out other characters
    // such as the yen sign.
    CHILD_CHECK(!TextEncoding().backslashAsCurrencySymbol() ||
                TextEncoding().backslashAsCurrencySymbol() == '\\');

    // Later misses just give null.
    CHILD_CHECK(!canonical("no-such-encoding"));
    CHILD_CHECK(!noExtendedTextEncodingNameUsed());
    std::exit(0);
}

// Shows a second way into the extended state: no name misses here, the UTF-32 accessor alone
// brings the set in. UTF8Encoding() goes first to show that a predefined encoding from the base
// set does not.
void utf32ComesWithTheExtendedSet() {
    CHILD_CHECK(UTF8Encoding().isValid());
    CHILD_CHECK(noExtendedTextEncodingNameUsed());
    // No UTF-32 encoding exists before the extended set, so none is ever taken for a byte-based
    // one.
    const TextEncoding& utf32 = UTF32BigEndianEncoding();
    CHILD_CHECK(utf32.isValid());
    CHILD_CHECK(!noExtendedTextEncodingNameUsed());
    CHILD_CHECK(utf32.isNonByteBasedEncoding());
    CHILD_CHECK(utf32.closestByteBasedEquivalent() == UTF8Encoding());
    std::exit(0);
}

// The child must end with status 0. The empty pattern matches whatever it wrote to stderr, so the
// status alone decides.
TEST_F(TextEncodingRegistryChild, UTF32ComesWithTheExtendedSet) {
    EXPECT_EXIT(utf32ComesWithTheExtendedSet(), ::testing::ExitedWithCode(0), "");
}

TEST_F(TextEncodingRegistryChild, AnswersChangeOnceAtTheFirstMiss) {
    EXPECT_EXIT(baseThenExtendedState(), ::testing::ExitedWithCode(0), "");
}

void concurrentFirstLookups() {
    // The very first lookups race from several threads; the fill and the extension happen
    // once, under the lock, and everyone sees the same interned names.
    static const char* const names[] = {"latin1",     "utf-8",         "koi8-r",
                                        "UTF-7",      "no-such-name",  "shift_jis",
                                        "iso-8859-8", "x-user-defined"};
    // Eight threads for eight names, so the first lookups cover every entry at once: base names,
    // the unknown one that forces the extension, and the rest. The outer vector gets its full size
    // up front, and each thread appends only to its own element, so the results need no lock.
    constexpr int threadCount = 8;
    std::vector<std::vector<const char*>> results(threadCount);
    std::atomic<bool> go(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            // Threads wait here until all of them exist. Without the gate the first thread could
            // finish the fill before the last one starts, and nothing would race.
            while (!go.load())
                std::this_thread::yield();
            for (int round = 0; round < 50; ++round) {
                for (size_t i = 0; i < std::size(names); ++i) {
                    // Each thread starts at its own index and wraps round: thread 3 begins with
                    // "UTF-7" and reaches "latin1" at i = 5, since (5 + 3) % 8 is 0.
                    const char* name = names[(i + t) % std::size(names)];
                    results[t].push_back(canonical(name));
                    TextEncoding encoding(name);
                    bool sawError = false;
                    // The decoded text does not matter; the call makes the threads use codecs
                    // while names are still being looked up. For "no-such-name" the encoding is
                    // invalid and the result is null.
                    encoding.decode("abc", 3, false, sawError);
                }
            }
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    // Runs after every thread has joined, so the vectors are read without a race.
    for (int t = 0; t < threadCount; ++t) {
        for (size_t k = 0; k < results[t].size(); ++k) {
            // Rebuilds the name from the position in the results. For t = 6 and k = 13, 13 % 8 is
            // 5 and (5 + 6) % 8 is 3, the "UTF-7" that thread asked for in its second round.
            const char* name = names[(k % std::size(names) + t) % std::size(names)];
            // Compares pointers, not text: a name interned twice during the race would show up
            // here even with equal spelling.
            CHILD_CHECK(results[t][k] == canonical(name));
        }
    }
    CHILD_CHECK(!canonical("no-such-name"));
    CHILD_CHECK(canonical("utf-7"));
    std::exit(0);
}

TEST_F(TextEncodingRegistryChild, FirstLookupsFromManyThreads) {
    EXPECT_EXIT(concurrentFirstLookups(), ::testing::ExitedWithCode(0), "");
}

// The canonical name is looked up as well as compared, so it must itself be a name the registry
// knows.
struct NameCase {
    const char* name;
    const char* canonicalName;
};

// Every name of the built-in families, loose spellings, and the ICU base set's main names.
const NameCase nameCases[] = {
    {"windows-1252", "windows-1252"},
    {"WinLatin1", "windows-1252"},
    {"WinLatin-1", "windows-1252"},
    {"ibm-1252", "windows-1252"},
    {"ibm-1252_P100-2000", "windows-1252"},
    {"cp1252", "windows-1252"},
    {"ISO-8859-1", "ISO-8859-1"},
    {"8859-1", "ISO-8859-1"},
    {"CP819", "ISO-8859-1"},
    {"IBM819", "ISO-8859-1"},
    {"csISOLatin1", "ISO-8859-1"},
    {"iso-ir-100", "ISO-8859-1"},
    {"iso_8859-1:1987", "ISO-8859-1"},
    {"ISO_8859-1", "ISO-8859-1"},
    {"iso88591", "ISO-8859-1"},
    {"l1", "ISO-8859-1"},
    {"L-1", "ISO-8859-1"},
    {"latin1", "ISO-8859-1"},
    {"LATIN-1", "ISO-8859-1"},
    {"Latin-1", "ISO-8859-1"},
    {"US-ASCII", "US-ASCII"},
    {"ANSI_X3.4-1968", "US-ASCII"},
    {"ANSI_X3.4-1986", "US-ASCII"},
    {"ASCII", "US-ASCII"},
    {"IBM367", "US-ASCII"},
    {"ISO646-US", "US-ASCII"},
    {"ISO_646.irv:1991", "US-ASCII"},
    {"cp367", "US-ASCII"},
    {"csASCII", "US-ASCII"},
    {"ibm-367_P100-1995", "US-ASCII"},
    {"iso-ir-6", "US-ASCII"},
    {"iso-ir-6-us", "US-ASCII"},
    {"us", "US-ASCII"},
    {"u.s.", "US-ASCII"},
    {"U S", "US-ASCII"},
    {"x-ansi", "US-ASCII"},
    {"UTF-16LE", "UTF-16LE"},
    {"ISO-10646-UCS-2", "UTF-16LE"},
    {"UCS-2", "UTF-16LE"},
    {"UTF-16", "UTF-16LE"},
    {"utf16", "UTF-16LE"},
    {"Unicode", "UTF-16LE"},
    {"csUnicode", "UTF-16LE"},
    {"unicodeFEFF", "UTF-16LE"},
    {"UTF-16BE", "UTF-16BE"},
    {"unicodeFFFE", "UTF-16BE"},
    {"x-user-defined", "x-user-defined"},
    {"X_USER_DEFINED", "x-user-defined"},
    {"UTF-8", "UTF-8"},
    {"utf8", "UTF-8"},
    {"unicode-1-1-utf-8", "UTF-8"},
    {"UTF-32LE", "UTF-32LE"},
    {"UTF-32BE", "UTF-32BE"},
    {"Shift_JIS", "Shift_JIS"},
    {"sjis", "Shift_JIS"},
    {"ms_kanji", "Shift_JIS"},
    {"EUC-JP", "EUC-JP"},
    {"ISO-2022-JP", "ISO-2022-JP"},
    {"KOI8-R", "KOI8-R"},
    {"windows-1251", "windows-1251"},
    {"cp1251", "windows-1251"},
    {"GBK", "GBK"},
    {"Big5", "Big5"},
    {"EUC-KR", "EUC-KR"},
};

// Runs in the shared test process, so the registry may be in either state at the start. The table
// mixes base and extended names and must pass both ways.
TEST(TextEncodingRegistry, CanonicalNamesAndAliases) {
    for (const NameCase& c : nameCases) {
        SCOPED_TRACE(c.name);
        const char* name = canonical(c.name);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, c.canonicalName);
        // Interned: one pointer per canonical name.
        EXPECT_EQ(name, canonical(c.canonicalName));
        // The encoding must hold the very pointer the lookup gives; other tests compare encoding
        // names by address and rely on this.
        EXPECT_EQ(TextEncoding(c.name).name(), name);
    }
}

// Covers the ways a name can come to nothing: a null pointer, an empty string, an unknown name,
// punctuation that leaves no characters, and 64 letters, one past the limit.
TEST(TextEncodingRegistry, InvalidNames) {
    EXPECT_EQ(canonical(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(canonical(""), nullptr);
    EXPECT_EQ(canonical("no-such-encoding"), nullptr);
    EXPECT_EQ(canonical("---"), nullptr);
    EXPECT_EQ(canonical(std::u16string()), nullptr);
    EXPECT_EQ(canonical(std::u16string(64, u'a')), nullptr);
    EXPECT_FALSE(TextEncoding("no-such-encoding").isValid());
    EXPECT_FALSE(TextEncoding(String()).isValid());
}

TEST(TextEncodingRegistry, UTF16NamesKeepOnlyLettersAndDigits) {
    // Punctuation of any length is dropped, and so is anything beyond ASCII.
    std::u16string padded =
        u"u" + std::u16string(500, u'-') + u"t\u00e9f" + std::u16string(300, u'.') + u"8";
    // The padded name is 805 units long but only u, t, f and 8 remain, so the limit applies to the
    // characters kept and not to the length passed in.
    EXPECT_STREQ(canonical(padded), "UTF-8");
    EXPECT_EQ(TextEncoding(String(reinterpret_cast<const Tessaron::UChar*>(padded.data()),
                                  static_cast<unsigned>(padded.size())))
                  .name(),
              canonical("UTF-8"));
    // An alias whose letters and digits number exactly 63 is still looked up.
    std::u16string name63 = u"iso-8859-1" + std::u16string(63 - 8, u'-');
    // The hyphens bring this string to 65 units, of which only the eight characters of "iso88591"
    // are kept.
    EXPECT_STREQ(canonical(name63), "ISO-8859-1");
}

TEST(TextEncoding, PredefinedEncodings) {
    EXPECT_STREQ(WindowsLatin1Encoding().name(), "windows-1252");
    EXPECT_STREQ(Latin1Encoding().name(), "ISO-8859-1");
    EXPECT_STREQ(ASCIIEncoding().name(), "US-ASCII");
    EXPECT_STREQ(UTF8Encoding().name(), "UTF-8");
    EXPECT_STREQ(UTF16LittleEndianEncoding().name(), "UTF-16LE");
    EXPECT_STREQ(UTF16BigEndianEncoding().name(), "UTF-16BE");
    EXPECT_STREQ(UTF32LittleEndianEncoding().name(), "UTF-32LE");
    EXPECT_STREQ(UTF32BigEndianEncoding().name(), "UTF-32BE");
    // UTF-16 without a byte order means little-endian, so the bare name equals one predefined
    // encoding and not the other.
    EXPECT_EQ(TextEncoding("utf-16"), UTF16LittleEndianEncoding());
    EXPECT_NE(TextEncoding("utf-16"), UTF16BigEndianEncoding());
}

TEST(TextEncoding, FormSubmissionAndByteBasedEquivalents) {
    EXPECT_EQ(UTF16LittleEndianEncoding().encodingForFormSubmission(), UTF8Encoding());
    EXPECT_EQ(UTF16BigEndianEncoding().closestByteBasedEquivalent(), UTF8Encoding());
    EXPECT_EQ(WindowsLatin1Encoding().encodingForFormSubmission(), WindowsLatin1Encoding());
    EXPECT_EQ(UTF8Encoding().encodingForFormSubmission(), UTF8Encoding());
    // The invalid encoding is not treated as wide and is not replaced by UTF-8; it comes back
    // still invalid, so callers must check for it themselves.
    EXPECT_FALSE(TextEncoding().isNonByteBasedEncoding());
    EXPECT_FALSE(TextEncoding().encodingForFormSubmission().isValid());
}

TEST(TextEncoding, EveryWideNameIsNonByteBased) {
    std::vector<std::string> names = TextTestSupport::wideEncodingNamesFromICU();
    // The names pages were seen to use, so an empty enumeration cannot pass.
    for (const char* expected : {"UTF-32", "ucs-4", "csUCS4", "ISO-10646-UCS-4", "UnicodeBig",
                                 "UnicodeLittle", "UTF16_PlatformEndian", "UTF-16LE"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const std::string& name : names) {
        TextEncoding encoding(name.c_str());
        // An invalid encoding answers false here, so a wide name the registry failed to recognise
        // would fail this check too.
        EXPECT_TRUE(encoding.isNonByteBasedEncoding()) << name;
        EXPECT_EQ(encoding.closestByteBasedEquivalent(), UTF8Encoding()) << name;
        EXPECT_EQ(encoding.encodingForFormSubmission(), UTF8Encoding()) << name;
    }
    // Byte-based encodings of the extended set, variable-width ones among them, stay themselves.
    for (const char* name : {"UTF-8", "UTF-7", "SCSU", "BOCU-1", "CESU-8", "GB18030", "EUC-KR",
                             "ISO-2022-JP", "x-user-defined", "windows-1252"}) {
        TextEncoding encoding(name);
        ASSERT_TRUE(encoding.isValid()) << name;
        EXPECT_FALSE(encoding.isNonByteBasedEncoding()) << name;
        EXPECT_EQ(encoding.closestByteBasedEquivalent(), encoding) << name;
    }
}

TEST(TextEncoding, EncodeAndDecodeWholeTexts) {
    const UChar text[] = {'h', 0xE9, 0x20AC};
    // A length of zero gives an empty string that is not null. Null is kept for the invalid
    // encoding, which returns it even for zero characters, as checked below.
    CString empty = WindowsLatin1Encoding().encode(text, 0, QuestionMarksForUnencodables);
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.length(), 0U);

    CString bytes = WindowsLatin1Encoding().encode(text, 3, QuestionMarksForUnencodables);
    // The three characters become 68 E9 80 in windows-1252, where the euro sign is the single byte
    // 80. In UTF-8 below, the same text takes 1, 2 and 3 bytes.
    EXPECT_EQ(std::string(bytes.data(), bytes.length()), "h\xE9\x80");
    CString utf8 = UTF8Encoding().encode(text, 3, QuestionMarksForUnencodables);
    EXPECT_EQ(std::string(utf8.data(), utf8.length()), "h\xC3\xA9\xE2\x82\xAC");

    bool sawError = false;
    String decoded = UTF8Encoding().decode(utf8.data(), utf8.length(), false, sawError);
    EXPECT_FALSE(sawError);
    EXPECT_EQ(decoded, String(text, 3));

    // The invalid encoding gives null results both ways.
    TextEncoding invalid;
    EXPECT_TRUE(invalid.encode(text, 3, QuestionMarksForUnencodables).isNull());
    EXPECT_TRUE(invalid.encode(text, 0, QuestionMarksForUnencodables).isNull());
    EXPECT_TRUE(invalid.decode("abc", 3, false, sawError).isNull());
    EXPECT_EQ(newTextCodec(invalid).get(), nullptr);
}

} // namespace
