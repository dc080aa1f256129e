#include "demo/OutputFolder.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Demo {

namespace {

const char* const cManifestName = ".manifest";
// The manifest is written whole under this name and renamed into place, so that a run that
// stops midway leaves the earlier list as it was. Every manifest lists it first, by its own
// device and inode, so that one left behind is known to the next run as the demo's.
const char* const cNewManifestName = ".manifest.new";
// The first entry of every manifest: a file at the manifest's name without it is not the demo's.
// Each entry after it gives the file's identity when listed before its name.
const char* const cManifestMark = "velmora-demo output list 3";
// The mark of the version before, whose entries give no status change time.
const char* const cWithoutChangeMark = "velmora-demo output list 2";
// The mark of an earlier version's list, whose entries are names alone.
const char* const cNamesOnlyMark = "velmora-demo output list 1";
const off_t cMaxManifestBytes = 16 << 20;
const char* const cTextFolder = "text/";
// Temporaries are named apart from any text, so that a name the file system can hold always
// leaves room for them.
const char* const cDraftPrefix = ".demo-part-";
const char* const cNotRegular = "not a regular file, so not the demo's to write over";

using Place = OutputFolder::Place;

// A manifest entry: a name at the top of the folder, or "text/" and a name.
std::string entryOf(Place place, const std::string& name) {
    return place == Place::Text ? cTextFolder + name : name;
}

struct PlacedName {
    Place place;
    std::string name;
};

PlacedName placedName(const std::string& entry) {
    if (entry.starts_with(cTextFolder))
        return {Place::Text, entry.substr(strlen(cTextFolder))};
    return {Place::Top, entry};
}

// An entry names a file the demo writes: one of its own at the top, or a text directly in
// text/. Anything else in a manifest is not the demo's and is left alone.
bool isOutputEntry(const std::string& entry) {
    std::string name = placedName(entry).name;
    return !name.empty() && name != "." && name != ".." && name != cManifestName &&
           name.find('/') == std::string::npos;
}

// The resolved path is the real folder or lies in it.
bool isWithinFolder(const std::string& resolved, const std::string& realFolder) {
    return resolved == realFolder ||
           (resolved.size() > realFolder.size() && resolved.starts_with(realFolder) &&
            (realFolder == "/" || resolved[realFolder.size()] == '/'));
}

bool writeAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // A write that takes nothing sets no reason of its own.
            if (!wrote)
                errno = EIO;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool readAll(int fd, std::string& bytes) {
    char chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (!got)
            return true;
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

// The signals that end a run at once are held back while a file is made or renamed together with
// its entry in the manifest, so that a run they stop leaves no file of its own unlisted.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &m_before);
    }
    ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t m_before;
};

// Renames only onto a name nothing holds; 0, or the system's reason (EEXIST when it is held).
int renameToFreeName(int folder, const std::string& from, const std::string& to) {
    if (!renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE))
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot rename so: a second link is made only where nothing is.
    if (linkat(folder, from.c_str(), folder, to.c_str(), 0))
        return errno;
    unlinkat(folder, from.c_str(), 0);
    return 0;
}

// A whole number of digits alone that 64 bits hold.
bool readNumber(const std::string& text, uint64_t& number) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    number = strtoull(text.c_str(), nullptr, 10);
    return errno != ERANGE;
}

} // namespace

// A point in time as the file system gives it.
struct Stamp {
    uint64_t seconds = 0;
    uint64_t nanoseconds = 0;

    static Stamp of(const timespec& time) {
        return {static_cast<uint64_t>(time.tv_sec), static_cast<uint64_t>(time.tv_nsec)};
    }
    bool operator==(const Stamp&) const = default;
    // "SECONDS.NANOSECONDS"
    std::string text() const {
        char fraction[16];
        snprintf(fraction, sizeof fraction, "%09llu", static_cast<unsigned long long>(nanoseconds));
        return std::to_string(seconds) + "." + fraction;
    }
    bool read(const std::string& from) {
        size_t dot = from.find('.');
        return dot != std::string::npos && readNumber(from.substr(0, dot), seconds) &&
               readNumber(from.substr(dot + 1), nanoseconds);
    }
};

namespace {

// When the file at the name (or, with an empty name and AT_EMPTY_PATH, the open file) was made,
// where the file system keeps that: none on some (ramfs, network file systems).
std::optional<Stamp> birthTime(int folder, const char* name, int flags) {
    struct statx info;
    if (statx(folder, name, flags | AT_SYMLINK_NOFOLLOW, STATX_BTIME, &info) ||
        !(info.stx_mask & STATX_BTIME))
        return std::nullopt;
    return Stamp{static_cast<uint64_t>(info.stx_btime.tv_sec), info.stx_btime.tv_nsec};
}

std::optional<Stamp> birthTimeOf(int fd) {
    return birthTime(fd, "", AT_EMPTY_PATH);
}

} // namespace

// A file the manifest lists and what it was when the run listed it, so that a file put at its
// name since, or changed there, is told from it. A whole file is known by its device, inode, size
// and modification time, and by its status change time after the rename that put it in place,
// which no user can set: a file put at the name with the listed size and time, at an inode the
// file system gave again, or the file changed in place and its time put back, has a later one.
// A temporary grows after it is listed, so only its device and inode are, and its birth time
// where the file system keeps one: it is made exclusively, so they are its own, and a file made
// at its name once it is gone, at an inode the file system gave again, is born later.
struct ListedFile {
    enum class Kind {
        Named,     // its name alone: an earlier version's entry, or one whose identity was not had
        Temporary, // a file being written, or the new list
        Whole,
    };
    std::string entry; // a name at the top of the folder, or text/ and a name
    Kind kind = Kind::Named;
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    Stamp modified;
    Stamp changed;
    bool hasChanged = false; // an earlier version's whole file was listed without it
    // A temporary's birth time; none where the file system keeps none, or an earlier version
    // listed it.
    std::optional<Stamp> born;

    static ListedFile of(const std::string& entry, const struct stat& info) {
        return {entry,
                Kind::Whole,
                static_cast<uint64_t>(info.st_dev),
                static_cast<uint64_t>(info.st_ino),
                static_cast<uint64_t>(info.st_size),
                Stamp::of(info.st_mtim),
                Stamp::of(info.st_ctim),
                true,
                std::nullopt};
    }
    static ListedFile named(const std::string& entry) {
        ListedFile listed;
        listed.entry = entry;
        return listed;
    }
    static ListedFile temporary(const std::string& entry, const struct stat& info,
                                std::optional<Stamp> born) {
        ListedFile listed = named(entry);
        listed.kind = Kind::Temporary;
        listed.device = static_cast<uint64_t>(info.st_dev);
        listed.inode = static_cast<uint64_t>(info.st_ino);
        listed.born = born;
        return listed;
    }
    bool sameFile(const struct stat& info) const {
        return device == static_cast<uint64_t>(info.st_dev) &&
               inode == static_cast<uint64_t>(info.st_ino);
    }
    // Whole: "DEVICE INODE SIZE MODIFIED CHANGED NAME", each time "SECONDS.NANOSECONDS";
    // a temporary "DEVICE INODE - - BORN NAME", or "DEVICE INODE - - - NAME" without a birth
    // time; a name alone "- - - - - NAME".
    std::string text() const {
        std::string file = std::to_string(device) + " " + std::to_string(inode) + " ";
        switch (kind) {
        case Kind::Named:
            break;
        case Kind::Temporary:
            return file + "- - " + (born ? born->text() : "-") + " " + entry;
        case Kind::Whole:
            return file + std::to_string(size) + " " + modified.text() + " " + changed.text() +
                   " " + entry;
        }
        return "- - - - - " + entry;
    }
    // Reads an entry of `fields` fields before the name: 5 as text() gives it, or 4 as the
    // earlier version wrote it (a whole file without its status change time, or a name alone
    // after four "-"). False when the text is not one of these: such an entry is not the demo's.
    bool read(const std::string& from, int fieldCount) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (int field = 0; field < fieldCount; ++field) {
            size_t space = from.find(' ', start);
            if (space == std::string::npos)
                return false;
            fields.push_back(from.substr(start, space - start));
            start = space + 1;
        }
        entry = from.substr(start);
        auto dashes = [&](size_t first) {
            for (size_t field = first; field < fields.size(); ++field) {
                if (fields[field] != "-")
                    return false;
            }
            return true;
        };
        if (dashes(0)) {
            kind = Kind::Named;
            return true;
        }
        if (!readNumber(fields[0], device) || !readNumber(fields[1], inode))
            return false;
        if (fieldCount == 5 && fields[2] == "-" && fields[3] == "-") {
            kind = Kind::Temporary;
            if (fields[4] == "-")
                return true;
            born.emplace();
            return born->read(fields[4]);
        }
        kind = Kind::Whole;
        hasChanged = fieldCount == 5;
        return readNumber(fields[2], size) && modified.read(fields[3]) &&
               (!hasChanged || changed.read(fields[4]));
    }
};

namespace {

// Whether the file at a listed name is still the one a run wrote there, is not, or, for a
// temporary, cannot be told.
enum class Identity { TheDemos, NotTheDemos, Untold };

// A list of an earlier version gives no status change time; each of its files was renamed into
// place before its entry was written, so a file of the demo's has not changed status since that
// list was last written, while one put at the name (created, moved or copied there) or changed
// since has. The same holds of its names alone. A temporary the list names is the demo's while it
// is the file made, by its device, inode and birth time, and not once it was renamed into place:
// whatever holds its name then is someone else's. Without a birth time, listed or kept by the
// file system, a file made at the name later at an inode given again matches as well: it cannot
// be told from the temporary.
Identity identityOf(const ListedFile& listed, const struct stat& info,
                    const std::optional<Stamp>& born, const timespec& listWritten,
                    const std::set<std::string>& unplaced) {
    using Kind = ListedFile::Kind;
    // Compared as the system gives them: a time before 1970 is no later than any after it.
    const timespec& changed = info.st_ctim;
    bool unchangedSinceListed =
        changed.tv_sec < listWritten.tv_sec ||
        (changed.tv_sec == listWritten.tv_sec && changed.tv_nsec <= listWritten.tv_nsec);
    bool same = unchangedSinceListed;
    switch (listed.kind) {
    case Kind::Temporary:
        if (born && unplaced.contains(ListedFile::temporary(listed.entry, info, born).text()))
            return Identity::TheDemos;
        return unplaced.contains(ListedFile::temporary(listed.entry, info, std::nullopt).text())
                   ? Identity::Untold
                   : Identity::NotTheDemos;
    case Kind::Whole:
        same =
            listed.sameFile(info) && listed.size == static_cast<uint64_t>(info.st_size) &&
            listed.modified == Stamp::of(info.st_mtim) &&
            (listed.hasChanged ? listed.changed == Stamp::of(info.st_ctim) : unchangedSinceListed);
        break;
    case Kind::Named:
        break;
    }
    return same ? Identity::TheDemos : Identity::NotTheDemos;
}

// The temporaries of the list that were not renamed into place, as their entries read: a name may
// be listed many times over, a file of its own each time, of which only the last may be left.
std::set<std::string> unplacedTemporaries(const std::vector<ListedFile>& entries) {
    std::set<std::pair<uint64_t, uint64_t>> placed;
    for (const ListedFile& listed : entries) {
        if (listed.kind == ListedFile::Kind::Whole)
            placed.insert({listed.device, listed.inode});
    }
    std::set<std::string> unplaced;
    for (const ListedFile& listed : entries) {
        if (listed.kind == ListedFile::Kind::Temporary &&
            !placed.contains({listed.device, listed.inode}))
            unplaced.insert(listed.text());
    }
    return unplaced;
}

// Whether the file at the new list's name is a list a run started and did not finish: its first
// entry names it with its own device and inode, and birth time where the file system keeps one,
// as no copy of it, or file put there, can.
bool isLeftoverList(int folder) {
    int fd = openat(folder, cNewManifestName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    char start[4096];
    ssize_t got = -1;
    std::optional<Stamp> born;
    if (!fstat(fd, &info) && S_ISREG(info.st_mode)) {
        born = birthTimeOf(fd);
        do
            got = pread(fd, start, sizeof start, 0);
        while (got < 0 && errno == EINTR);
    }
    close(fd);
    if (got <= 0)
        return false;
    std::string bytes(start, static_cast<size_t>(got));
    std::string mark = std::string(cManifestMark) + '\0';
    size_t end = bytes.find('\0', mark.size());
    ListedFile first;
    return bytes.starts_with(mark) && end != std::string::npos &&
           first.read(bytes.substr(mark.size(), end - mark.size()), 5) &&
           first.kind == ListedFile::Kind::Temporary && first.entry == cNewManifestName &&
           first.sameFile(info) && (!first.born || first.born == born);
}

// Whether the earlier list names a new list, left by a run stopped before it finished its own.
bool listsLeftoverManifest(const std::vector<ListedFile>& entries) {
    for (const ListedFile& listed : entries) {
        if (listed.entry == cNewManifestName)
            return true;
    }
    return false;
}

} // namespace

OutputFolder::~OutputFolder() {
    for (int fd : {m_manifest, m_text, m_folder}) {
        if (fd >= 0)
            close(fd);
    }
}

std::string OutputFolder::shown(const std::string& entry) const {
    return m_path + "/" + entry;
}

std::string OutputFolder::shown(Place where, const std::string& name) const {
    return shown(entryOf(where, name));
}

int OutputFolder::folderOf(Place where) const {
    return where == Place::Text ? m_text : m_folder;
}

bool OutputFolder::open(const std::string& path, std::string& error) {
    m_path = path;
    if (mkdir(path.c_str(), 0777) && errno != EEXIST) {
        error = path + ": " + strerror(errno);
        return false;
    }
    m_folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) {
        int reason = errno;
        char target[PATH_MAX];
        ssize_t length = reason == ENOENT ? readlink(path.c_str(), target, sizeof target) : -1;
        // Where output goes is the user's choice: the folder a link names is not made for them.
        error = path + ": " +
                (length >= 0 ? "a link to nothing: it points to " +
                                   std::string(target, static_cast<size_t>(length)) +
                                   ", which does not exist"
                 : reason == ENOTDIR ? "exists and is not a folder"
                                     : strerror(reason));
        return false;
    }
    char* real = realpath(path.c_str(), nullptr);
    if (!real) {
        error = path + ": " + strerror(errno);
        return false;
    }
    m_realPath = real;
    free(real);
    return true;
}

bool OutputFolder::contains(const std::string& path) const {
    struct stat folder;
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return false;
    std::string at = real;
    free(real);
    if (fstat(m_folder, &folder))
        return false;
    // The path itself, then each folder above it.
    for (;;) {
        struct stat info;
        if (!stat(at.c_str(), &info) && info.st_dev == folder.st_dev &&
            info.st_ino == folder.st_ino)
            return true;
        if (at == "/")
            return false;
        size_t slash = at.find_last_of('/');
        at = slash ? at.substr(0, slash) : "/";
    }
}

// 0 once the folder is held, or the system's reason, which `error` says.
int OutputFolder::holdFolder(int how, std::string& error) {
    while (flock(m_folder, LOCK_EX | how)) {
        if (errno == EINTR)
            continue;
        int reason = errno;
        error = m_path + ": cannot hold the folder for this run: " + strerror(reason);
        return reason;
    }
    return 0;
}

OutputFolder::Hold OutputFolder::tryLock(std::string& error) {
    int reason = holdFolder(LOCK_NB, error);
    return !reason ? Hold::Held : reason == EWOULDBLOCK ? Hold::Busy : Hold::Failed;
}

bool OutputFolder::waitForLock(std::string& error) {
    return !holdFolder(0, error);
}

void OutputFolder::openTextFolder(bool make) {
    std::string name(cTextFolder, strlen(cTextFolder) - 1);
    m_textIsOurs = true;
    if (make && mkdirat(m_folder, name.c_str(), 0777)) {
        if (errno != EEXIST) {
            m_textIsOurs = false; // there is no text/, so nothing of the demo's in it
            m_textReason = strerror(errno);
            m_textProblem = shown(name) + ": " + m_textReason + ", so texts are not written";
            return;
        }
    } else if (make) {
        m_madeTextFolder = true;
    }
    m_text = openat(m_folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_text >= 0)
        return;
    int reason = errno;
    if (!make && reason == ENOENT) {
        // Made when the first text is written: a run without texts leaves no empty folder.
        m_textIsOurs = false;
        return;
    }
    struct stat info;
    bool link =
        !fstatat(m_folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) && S_ISLNK(info.st_mode);
    m_textIsOurs = !link && reason != ENOTDIR;
    m_textReason = strerror(reason);
    m_textProblem = shown(name) + ": " +
                    (link                ? "a link, not the demo's folder, so texts are not "
                                           "written through it (remove the link to have them)"
                     : reason == ENOTDIR ? "not a folder, so texts are not written"
                                         : m_textReason + ", so texts are not written");
}

void OutputFolder::removeTextFolderIfUnused() {
    if (!m_madeTextFolder || m_textPlaced)
        return;
    m_madeTextFolder = false;
    if (m_text >= 0)
        close(m_text);
    m_text = -1;
    // Only while empty: a file put in it meanwhile keeps it.
    std::string name(cTextFolder, strlen(cTextFolder) - 1);
    unlinkat(m_folder, name.c_str(), AT_REMOVEDIR);
}

// The earlier run's list and when it was last written; false when what holds the manifest's
// name is not one.
bool OutputFolder::readManifest(std::vector<ListedFile>& entries, timespec& listWritten,
                                std::string& error) {
    std::string path = shown(cManifestName);
    // Not blocking, in case a named pipe holds the name.
    int fd = openat(m_folder, cManifestName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return true;
    if (fd < 0) {
        error = path + ": " + (errno == ELOOP ? cNotRegular : strerror(errno));
        return false;
    }
    const std::string notTheDemos =
        path + ": not a list the demo wrote, so not the demo's to write over (move it away to run)";
    struct stat info;
    std::string bytes;
    bool regular = !fstat(fd, &info) && S_ISREG(info.st_mode);
    bool tooLarge = regular && info.st_size > cMaxManifestBytes;
    bool read = regular && !tooLarge && readAll(fd, bytes);
    int reason = errno;
    close(fd);
    if (!regular || tooLarge || !read) {
        error = !regular   ? path + ": " + cNotRegular
                : tooLarge ? notTheDemos
                           : path + ": " + strerror(reason);
        return false;
    }
    listWritten = info.st_mtim;
    // An entry cut short by a failed write has no NUL after it, and is left out.
    std::vector<std::string> texts;
    for (size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos;
         start = end + 1)
        texts.push_back(bytes.substr(start, end - start));
    bool withChange = !texts.empty() && texts.front() == cManifestMark;
    if (withChange || (!texts.empty() && texts.front() == cWithoutChangeMark)) {
        for (size_t index = 1; index < texts.size(); ++index) {
            ListedFile listed;
            // One the demo did not write names nothing of the demo's.
            if (listed.read(texts[index], withChange ? 5 : 4))
                entries.push_back(listed);
        }
        return true;
    }
    bool namesOnly = !texts.empty() && texts.front() == cNamesOnlyMark;
    if (namesOnly)
        texts.erase(texts.begin());
    // A list from before the mark: names of the demo's files, each ended by a NUL. One that
    // never got its first entry is empty.
    bool earlierList = namesOnly || bytes.empty() || !texts.empty();
    for (const std::string& text : texts) {
        earlierList = earlierList && (namesOnly || isOutputEntry(text));
        entries.push_back(ListedFile::named(text));
    }
    if (!earlierList) {
        error = notTheDemos;
        return false;
    }
    return true;
}

// How the removal goes, entry by entry.
struct OutputFolder::Removal {
    timespec listWritten;           // when the earlier list was last written
    std::set<std::string> unplaced; // the list's temporaries still to be found, as listed
    const std::vector<std::string>& keptRealPaths;
    std::vector<std::string>& notRemoved;
    std::vector<std::string>& notTheDemos;
    std::vector<ListedFile> stayListed; // what the new list names for the next run
    std::set<std::string> usersFiles;   // entries kept as holding a file that may be someone's
    size_t removed = 0;
};

bool OutputFolder::removeEarlierOutput(const std::vector<std::string>& keptRealPaths,
                                       std::vector<std::string>& notRemoved,
                                       std::vector<std::string>& notTheDemos, std::string& error) {
    std::vector<ListedFile> earlier;
    timespec listWritten = {};
    if (!readManifest(earlier, listWritten, error))
        return false;
    // Nothing is removed before this run's list is started: a folder that takes no new file
    // would otherwise lose the earlier output and keep no list of what is left.
    if (!startManifest(listsLeftoverManifest(earlier), error))
        return false;
    openTextFolder(false);
    Removal removal = {listWritten,
                       unplacedTemporaries(earlier),
                       keptRealPaths,
                       notRemoved,
                       notTheDemos,
                       {},
                       {},
                       0};
    for (const ListedFile& listed : earlier)
        removeListedFile(listed, removal);
    if (finishManifest(removal.stayListed, error))
        return true;
    if (removal.removed)
        error +=
            " (" + std::to_string(removal.removed) + " of the earlier run's files were removed)";
    return false;
}

// Removed while it is still the file a run wrote there; one that cannot be removed, or lies in
// a kept path, stays listed.
void OutputFolder::removeListedFile(const ListedFile& listed, Removal& removal) {
    const std::string& entry = listed.entry;
    // The new list stands at .manifest.new by now.
    if (!isOutputEntry(entry) || entry == cNewManifestName)
        return;
    auto cannotRemove = [&](const ListedFile& stays, const std::string& reason) {
        removal.notRemoved.push_back(shown(entry) + ": " + reason);
        removal.stayListed.push_back(stays);
    };
    PlacedName placed = placedName(entry);
    int folder = folderOf(placed.place);
    if (folder < 0) {
        // A link or a file now holds text/'s name: what the entry named is not there.
        if (m_textIsOurs)
            cannotRemove(listed, m_textReason);
        return;
    }
    struct stat info;
    if (fstatat(folder, placed.name.c_str(), &info, AT_SYMLINK_NOFOLLOW)) {
        if (errno != ENOENT)
            cannotRemove(listed, strerror(errno));
        return;
    }
    // A link or folder in its place is someone else's, and so is a file put there since; a
    // temporary that cannot be told from one is kept as well. A name listed more than once (a
    // temporary's) is named once.
    Identity identity = Identity::NotTheDemos;
    if (S_ISREG(info.st_mode)) {
        std::optional<Stamp> born;
        if (listed.kind == ListedFile::Kind::Temporary)
            born = birthTime(folder, placed.name.c_str(), 0);
        identity = identityOf(listed, info, born, removal.listWritten, removal.unplaced);
    }
    if (identity != Identity::TheDemos) {
        if (removal.usersFiles.insert(entry).second) {
            (identity == Identity::Untold ? m_untoldTemporaries : removal.notTheDemos)
                .push_back(shown(entry));
        }
        return;
    }
    // Neither text/ nor the file is a link, so this is the file's real path.
    std::string real = m_realPath + "/" + entry;
    bool keep = false;
    for (const std::string& kept : removal.keptRealPaths)
        keep = keep || isWithinFolder(real, kept);
    if (keep)
        removal.stayListed.push_back(ListedFile::of(entry, info));
    else if (!unlinkat(folder, placed.name.c_str(), 0))
        ++removal.removed;
    else if (errno != ENOENT)
        cannotRemove(ListedFile::of(entry, info), strerror(errno));
}

bool OutputFolder::startManifest(bool leftoverListed, std::string& error) {
    HeldSignals held;
    for (bool tried = !leftoverListed;; tried = true) {
        m_manifest = openat(m_folder, cNewManifestName,
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_manifest >= 0 || errno != EEXIST || tried)
            break;
        // One left by a run stopped before it finished its list, which the list it was to
        // replace names, goes; anything else there is someone else's.
        if (!isLeftoverList(m_folder) || unlinkat(m_folder, cNewManifestName, 0)) {
            errno = EEXIST;
            break;
        }
    }
    auto cannotList = [&](int reason) {
        error =
            shown(cNewManifestName) + ": " +
            (reason == EEXIST ? "in the way, and not a file the demo wrote (move it away to run)"
                              : std::string(strerror(reason)) +
                                    " (this run could not list what it writes, so it removed "
                                    "and wrote nothing)");
        return false;
    };
    if (m_manifest < 0)
        return cannotList(errno);
    struct stat info;
    if (!fstat(m_manifest, &info) && writeEntry(cManifestMark, error) &&
        record(ListedFile::temporary(cNewManifestName, info, birthTimeOf(m_manifest)), error))
        return true;
    // The new list's own first lines (a full disk, say): it is the file named.
    int reason = errno;
    unlinkat(m_folder, cNewManifestName, 0);
    close(m_manifest);
    m_manifest = -1;
    return cannotList(reason);
}

bool OutputFolder::finishManifest(const std::vector<ListedFile>& entries, std::string& error) {
    HeldSignals held;
    bool finished = true;
    for (const ListedFile& listed : entries)
        finished = finished && record(listed, error);
    if (finished && renameat(m_folder, cNewManifestName, m_folder, cManifestName)) {
        error = shown(cManifestName) + ": " + strerror(errno);
        finished = false;
    }
    if (!finished) {
        unlinkat(m_folder, cNewManifestName, 0);
        close(m_manifest);
        m_manifest = -1;
    }
    return finished;
}

bool OutputFolder::record(const ListedFile& listed, std::string& error) {
    return writeEntry(listed.text(), error);
}

bool OutputFolder::writeEntry(const std::string& entry, std::string& error) {
    if (m_listed.contains(entry))
        return true;
    if (m_manifest < 0 || m_manifestFailed || !writeAll(m_manifest, entry + '\0')) {
        // Entries go to the new list; .manifest is still the earlier run's until the rename.
        error = shown(cNewManifestName) + ": " +
                (m_manifest < 0 || m_manifestFailed ? "could not be written" : strerror(errno));
        m_manifestFailed = true;
        return false;
    }
    m_listed.insert(entry);
    return true;
}

bool OutputFolder::startDraft(Place where, const std::string& name, Draft& draft,
                              std::string& error) {
    if (where == Place::Text && m_text < 0 && m_textProblem.empty())
        openTextFolder(true);
    int folder = folderOf(where);
    if (folder < 0) {
        error = m_textProblem;
        return false;
    }
    for (int number = 1;; ++number) {
        std::string temporary = cDraftPrefix + std::to_string(number);
        HeldSignals held;
        int fd = openat(folder, temporary.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            error = shown(where, name) + ": " + strerror(errno);
            return false;
        }
        struct stat info;
        bool listed = !fstat(fd, &info);
        if (!listed)
            error = shown(where, temporary) + ": " + strerror(errno);
        listed =
            listed &&
            record(ListedFile::temporary(entryOf(where, temporary), info, birthTimeOf(fd)), error);
        if (!listed) {
            close(fd);
            unlinkat(folder, temporary.c_str(), 0);
            return false;
        }
        draft = {fd, where, temporary};
        return true;
    }
}

bool OutputFolder::place(Draft& draft, const std::string& name, std::string& written,
                         std::string& error) {
    int folder = folderOf(draft.place);
    size_t dot = name.rfind('.');
    std::string stem = dot == std::string::npos || !dot ? name : name.substr(0, dot);
    std::string extension = stem.size() == name.size() ? "" : name.substr(dot);
    // The copies up to the last one placed are taken: each is tried once in a run.
    int& nextCopy = m_nextCopy.try_emplace(entryOf(draft.place, name), 1).first->second;
    for (;; ++nextCopy) {
        written = nextCopy == 1 ? name : stem + "-" + std::to_string(nextCopy) + extension;
        ++m_namesTried;
        HeldSignals held;
        int reason = renameToFreeName(folder, draft.name, written);
        if (reason == EEXIST)
            continue;
        if (reason) {
            error = shown(draft.place, written) + ": " + strerror(reason);
            discard(draft);
            return false;
        }
        ++nextCopy;
        std::string entry = entryOf(draft.place, written);
        struct stat info;
        // Its status change time as the rename left it.
        ListedFile listed = fstatat(folder, written.c_str(), &info, AT_SYMLINK_NOFOLLOW)
                                ? ListedFile::named(entry)
                                : ListedFile::of(entry, info);
        if (!record(listed, error)) {
            unlinkat(folder, written.c_str(), 0);
            return false;
        }
        m_textPlaced = m_textPlaced || draft.place == Place::Text;
        return true;
    }
}

void OutputFolder::discard(Draft& draft) {
    if (draft.fd >= 0)
        close(draft.fd);
    draft.fd = -1;
    int folder = folderOf(draft.place);
    if (!draft.name.empty() && folder >= 0)
        unlinkat(folder, draft.name.c_str(), 0);
    draft.name.clear();
}

bool OutputFolder::writeWhole(Place where, const std::string& name, const std::string& bytes,
                              std::string& written, std::string& error) {
    Draft draft;
    if (!startDraft(where, name, draft, error))
        return false;
    bool wrote = writeAll(draft.fd, bytes);
    int reason = errno;
    if (close(draft.fd) && wrote) {
        wrote = false;
        reason = errno;
    }
    draft.fd = -1;
    if (!wrote) {
        error = shown(where, name) + ": " + strerror(reason);
        discard(draft);
        return false;
    }
    return place(draft, name, written, error);
}

bool OutputFolder::writeText(const std::string& name, const std::string& bytes,
                             std::string& written, std::string& error) {
    if (writeWhole(Place::Text, name, bytes, written, error))
        return true;
    // A run that writes no text makes no text/: one made for a text that could not be written
    // (a full disk, say) goes again, and the next text makes it anew.
    removeTextFolderIfUnused();
    return false;
}

bool OutputFolder::writeFile(const std::string& name, const std::string& bytes,
                             std::string& written, std::string& error) {
    return writeWhole(Place::Top, name, bytes, written, error);
}

} // namespace Demo
