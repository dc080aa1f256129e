// Visited links: resolution of link text against a base on the rules' own table, beside a
// literal step-by-step model of the rules on random links, plain cases against Python's
// urljoin, and the hash.
#include "platform/VisitedLink.h"

#include "zarn/StringHashFunctions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

using namespace Tessaron;

namespace {

// One char becomes one unit with no decoding, so this suits ASCII text only; narrow() is its
// reverse under the same limit.
std::u16string widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

AtomicString atom(const std::u16string& text) {
    return AtomicString(
        String(reinterpret_cast<const UChar*>(text.data()), static_cast<unsigned>(text.size())));
}

// The result is built from pointer and size, so it doesn't depend on a terminator in the buffer.
std::u16string resolve(const KURL& base, const std::u16string& link) {
    VisitedURLBuffer buffer;
    visitedURL(base, atom(link), buffer);
    return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), buffer.size());
}

std::string resolve(const char* base, const char* link) {
    return narrow(resolve(KURL(String(base)), widen(link)));
}

TEST(VisitedLink, RelativeLinksAgainstAPage) {
    const char* base = "http://h/dir/page.html";
    const struct {
        const char* link;
        const char* resolved;
    } cases[] = {
        {"x.html", "http://h/dir/x.html"},
        {"/y", "http://h/y"},
        {"../z", "http://h/z"},
        {"#f", "http://h/dir/page.html#f"},
        {"//x///y", "http://h/x/y"},
        {"a//b#c//d", "http://h/dir/a/b#c//d"},
        {"./a/./b", "http://h/dir/a/b"},
        {"../../../up", "http://h/up"}, // the host stays
        {"?q=1", "http://h/dir/?q=1"},
        {"a", "http://h/dir/a"},
        {"ab", "http://h/dir/ab"},
        {"x:/y", "http://h/dir/x:/y"}, // no "://": relative
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolve(base, c.link), c.resolved) << c.link;

    // The parsed base has a path of "/" even where the text gave none, so the fragment follows a
    // slash.
    EXPECT_EQ(resolve("http://h", "#top"), "http://h/#top");
    EXPECT_EQ(resolve("http://h/a?q#f", "#g"), "http://h/a#g"); // the query is not kept
    EXPECT_EQ(resolve("https://u:p@h:81/a/b", "/c"), "https://u:p@h:81/c");
    // The base is lowercased by KURL, while an absolute link keeps its case, as the next test
    // shows.
    EXPECT_EQ(resolve("https://H", "c"), "https://h/c");
}

TEST(VisitedLink, AbsoluteLinksAreOnlyGivenATrailingSlash) {
    const struct {
        const char* link;
        const char* resolved;
    } cases[] = {
        {"HTTP://H", "HTTP://H/"},
        {"hTtPs://h", "hTtPs://h/"},
        {"http://h?q", "http://h?q/"}, // only a slash is looked for
        {"http://", "http:///"},
        {"http://h/x", "http://h/x"},
        {"http://h/../x", "http://h/../x"}, // absolute text is not cleaned
        {"ftp://h", "ftp://h"},
        {"a://", "a://"},
        {"x http://h", "x http://h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolve("http://base/dir/", c.link), c.resolved) << c.link;
}

TEST(VisitedLink, EmptyOrInvalidBase) {
    EXPECT_EQ(resolve("", "/../x"), "/x");
    // No slash before the "/../": only the "/.." goes.
    EXPECT_EQ(narrow(resolve(KURL(), widen("a/../b"))), "a/b");
    // A base that can't be parsed adds nothing to the link.
    EXPECT_EQ(resolve("not a url", "x"), "x");
    EXPECT_EQ(resolve("", "http:x"), "http:x/"); // relative text gets the trailing-slash rule too
    EXPECT_EQ(resolve("", "http:"), "http:");    // too short for it
}

TEST(VisitedLink, Hash) {
    KURL base(String("http://h/dir/page.html"));
    // An empty or null link gives 0 before any resolving, while the overload for resolved text
    // hashes zero units like any other string. The two must not be mixed up.
    EXPECT_EQ(visitedLinkHash(base, AtomicString(String(""))), 0u);
    EXPECT_EQ(visitedLinkHash(base, AtomicString()), 0u);
    EXPECT_EQ(visitedLinkHash(nullptr, 0), Zarn::StringHasher::computeHash("", 0));

    std::u16string resolved = u"http://h/dir/x.html";
    uint64_t expected = Zarn::StringHasher::computeHash(resolved.data(), resolved.size());
    EXPECT_EQ(visitedLinkHash(base, atom(u"x.html")), expected);
    EXPECT_EQ(visitedLinkHash(base, atom(u"../dir/./x.html")), expected);
    EXPECT_EQ(
        String(reinterpret_cast<const UChar*>(resolved.data()), resolved.size()).impl()->hash(),
        expected);

    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        // Lengths run from 1 to 40, and the units may be anything, zeros and lone surrogates
        // included.
        std::u16string text(random() % 40 + 1, u'a');
        for (char16_t& unit : text)
            unit = static_cast<char16_t>(random() % 0x10000);
        uint64_t hash = visitedLinkHash(reinterpret_cast<const UChar*>(text.data()),
                                        static_cast<unsigned>(text.size()));
        // Text that isn't empty must not hash to 0, the value kept for an empty link.
        EXPECT_NE(hash, 0u);
        // The type has 64 bits, but the hash fills only the lower 32.
        EXPECT_EQ(hash >> 32, 0u);
    }
}

// The rules as written, one search from the start and one removal at a time.
std::u16string referenceResolve(const KURL& base, const std::u16string& link) {
    // Gives the index just after the colon, 5 for "http:" and 6 for "https:", or 0 for other text.
    // OR with 0x20 folds ASCII capitals. The length check keeps t[5] in range, and also turns away
    // a bare "http:".
    auto httpEnd = [](const std::u16string& t) -> size_t {
        if (t.size() <= 5)
            return 0;
        if ((t[0] | 0x20) != 'h' || (t[1] | 0x20) != 't' || (t[2] | 0x20) != 't' ||
            (t[3] | 0x20) != 'p')
            return 0;
        if (t[4] == ':')
            return 5;
        return (t[4] | 0x20) == 's' && t[5] == ':' ? 6 : 0;
    };
    auto needsSlash = [&](const std::u16string& t) {
        size_t p = httpEnd(t);
        if (!p)
            return false;
        if (p + 1 < t.size() && t[p] == '/' && t[p + 1] == '/')
            p += 2;
        return t.find(u'/', p) == std::u16string::npos;
    };
    if (link.empty())
        return u"";
    if (link.size() > 2 && link.find(u"://") != std::u16string::npos) {
        if (link.size() <= 5 || !httpEnd(link))
            return link;
        return needsSlash(link) ? link + u"/" : link;
    }
    std::u16string baseText(reinterpret_cast<const char16_t*>(base.string().characters()),
                            base.string().length());
    size_t prefix = link[0] == '/'   ? base.hostEnd()
                    : link[0] == '#' ? base.pathEnd()
                                     : base.pathAfterLastSlash();
    std::u16string t = baseText.substr(0, prefix) + link;

    // Cuts from the slash before "/../" up to its last slash: in "/dir/../z", p is 4 and s is 0,
    // so 7 units go and "/z" stays. If that earlier slash belongs to "://", cutting there would
    // take the host, so only "/.." goes. Each search starts over, because a cut can form a new
    // "/../".
    for (size_t p; (p = t.find(u"/../")) != std::u16string::npos;) {
        size_t s = p ? t.rfind(u'/', p - 1) : std::u16string::npos;
        if (s != std::u16string::npos && !(s > 3 && t[s - 2] == ':' && t[s - 1] == '/'))
            t.erase(s, p + 3 - s);
        else
            t.erase(p, 3);
        if (t.size() <= 3)
            break;
    }
    // The position of "#" is looked up once and not moved as cuts shorten the text. With "///#//"
    // it stays 3 while the "#" moves to 1, so the pair now at 2 is still cut and "/#/" comes out.
    // Looking it up again would keep that pair.
    size_t hash = std::u16string::npos;
    bool hashLooked = false;
    for (size_t d = t.find(u"//"); d != std::u16string::npos; d = t.find(u"//", d)) {
        if (!hashLooked) {
            hash = t.find(u'#');
            hashLooked = true;
        }
        if (hash != std::u16string::npos && hash > 0 && d >= hash)
            break;
        if (d > 0 && t[d - 1] == ':')
            d += 2;
        else
            t.erase(d, 1);
    }
    // Drops "/." and keeps the slash after it, so "/dir/./b" becomes "/dir/b". A "/." at the very
    // end has no slash after it and stays.
    for (size_t p; (p = t.find(u"/./")) != std::u16string::npos;) {
        t.erase(p, 2);
        if (t.size() <= 2)
            break;
    }
    return needsSlash(t) ? t + u"/" : t;
}

TEST(VisitedLink, AgreesWithTheStepByStepRulesOnRandomLinks) {
    const char* bases[] = {"http://h/dir/page.html", "https://a:b@h:8/x/y/", "", "file:///a/b",
                           "http://h"};
    // Slashes and dots are listed more than once, so that short random links often hold dot
    // segments and double slashes.
    const char alphabet[] = "/./..:#ahH";
    std::mt19937 random(1);
    for (int i = 0; i < 40000; ++i) {
        KURL base{String(bases[i % 5])};
        std::u16string link;
        // A quarter of the links begin like an http address, which random letters from the
        // alphabet can't spell, so the trailing-slash rule gets its share.
        if (random() % 4 == 0)
            link = u"http:";
        // The subtraction leaves out the terminating NUL of the array.
        for (size_t n = random() % 24; n; --n)
            link.push_back(static_cast<unsigned char>(alphabet[random() % (sizeof alphabet - 1)]));
        ASSERT_EQ(narrow(resolve(base, link)), narrow(referenceResolve(base, link)))
            << "base " << bases[i % 5] << " link " << narrow(link);
    }
}

TEST(VisitedLink, LongHostileLinksResolveInOnePass) {
    // Many "/../" steps and long runs of slashes would be quadratic with rescans.
    std::u16string link;
    // The "a/" steps and the "../" steps cancel out, leaving "end", a run of slashes that shrinks
    // to one, and "x/.".
    for (int i = 0; i < 100000; ++i)
        link += u"a/";
    for (int i = 0; i < 100000; ++i)
        link += u"../";
    link += u"end";
    link += std::u16string(200000, u'/');
    link += u"x/./././.";
    KURL base(String("http://h/dir/"));
    std::u16string resolved = resolve(base, link);
    EXPECT_EQ(narrow(resolved), "http://h/dir/end/x/.");
    // The model rescans and would be slow on the full link, so it gets a short one with the same
    // parts and must reach the same text.
    EXPECT_EQ(resolved, referenceResolve(base, u"a/../end//x/./././."));
}

// Plain links, where the fast rules and full resolution agree, against Python's urljoin.
TEST(VisitedLink, PlainCasesAgreeWithPythonUrljoin) {
    const char* base = "http://example.com/dir/sub/page.html";
    // Only forms on which both sides agree. A link such as "//x/y" would not do: urljoin takes x
    // as a new host.
    const char* links[] = {"x.html", "/root.html",  "../up.html",       "../../top/a.html",
                           "#frag",  "./same.html", "sub2/deeper/file", "http://other.org/path"};
    // The script travels inside double quotes and the links inside single quotes on a shell
    // command line, so neither may contain characters that end its quoting.
    std::string script = "import sys, urllib.parse\nbase = '";
    script += base;
    script += "'\nfor link in sys.argv[1:]:\n    print(urllib.parse.urljoin(base, link))\n";
    std::string command = "python3 -c \"" + script + "\"";
    for (const char* link : links)
        command += std::string(" '") + link + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << "python3 is needed as the oracle";
    char line[512];
    for (const char* link : links) {
        // The script prints one line per link in argument order, so the reads pair up with the
        // links. popen() succeeds once the shell starts, so a missing python3 shows up here.
        ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr)
            << "python3 with urllib.parse is needed as the oracle";
        std::string expected(line);
        expected.erase(expected.find_last_not_of('\n') + 1);
        EXPECT_EQ(resolve(base, link), expected) << link;
    }
    // Exit status 0 confirms that the script ran to its end without an error.
    EXPECT_EQ(pclose(pipe), 0);
}

} // namespace
