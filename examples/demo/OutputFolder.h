#pragma once
// The demo's output folder. What a run writes there is listed in the folder's manifest
// (.manifest) as it is made, with what the file is when whole, so that the next run removes
// exactly that while it is still that file: a file a user put in the folder, at a listed name
// too, is never removed or written over. Below the folder nothing is reached through a link:
// every file is made, renamed and removed relative to the folder's descriptor or to that of its
// text/ folder, opened without following links. One run at a time holds the folder.

#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Demo {

struct ListedFile; // an entry of the manifest

class OutputFolder {
public:
    OutputFolder() = default;
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Makes the folder where it is missing and opens it. The path itself may be a link: where
    // output goes is the user's choice. False, with the reason in `error`, when it cannot (a file
    // of the folder's name is in the way, say).
    bool open(const std::string& path, std::string& error);
    // Holds the folder for this run until the process ends: Held, Busy when another run holds
    // it, or Failed with the reason in `error`.
    enum class Hold { Held, Busy, Failed };
    Hold tryLock(std::string& error);
    // Holds the folder once the run that holds it ends; false, with the reason in `error`, when
    // it cannot.
    bool waitForLock(std::string& error);
    const std::string& path() const { return m_path; }
    // Whether the path, its links followed, is the opened folder or lies in it: asked of the
    // folder's device and inode, however the path reaches it.
    bool contains(const std::string& path) const;

    // Starts this run's manifest, opens text/ where it is (the first text makes it) and removes
    // what the earlier manifest lists (regular files only) that is still the file a run wrote
    // there: the same device, inode, size, modification and status change time, or for a
    // temporary left unplaced the same device, inode and birth time. A listed file that is not (a
    // user's, put in its place or changed since) stays, is no longer listed, and `notTheDemos`
    // names it; a file of someone else's at the new list's name stops the run. What lies in one of
    // the kept paths (real paths: inputs the run refused for lying in the folder) stays listed, and
    // so does a file that cannot be removed, which `notRemoved` names with the system's reason.
    // False, with the reason in `error`, when the manifest is not the demo's or a new one cannot be
    // started: then nothing was removed.
    bool removeEarlierOutput(const std::vector<std::string>& keptRealPaths,
                             std::vector<std::string>& notRemoved,
                             std::vector<std::string>& notTheDemos, std::string& error);
    // The temporaries an interrupted run left that removeEarlierOutput kept, unlisted, since the
    // file system keeps no birth time (or an earlier version listed none) to tell them from a
    // file made at the name since, at an inode given again.
    const std::vector<std::string>& untoldTemporaries() const { return m_untoldTemporaries; }
    // Why texts cannot be written into text/ (a link or a file there, say); empty when they can.
    const std::string& textFolderProblem() const { return m_textProblem; }

    // Where a file goes: at the top of the folder (the demo's own files), or in text/.
    enum class Place { Top, Text };

    // A file being written under a temporary name, made exclusively. It is listed, by its device
    // and inode, before anything is written to it, so that what an interrupted run leaves is
    // removed by the next.
    struct Draft {
        int fd = -1; // open for writing; whoever writes it closes it
        Place place = Place::Top;
        std::string name; // the temporary's
    };
    // `name` is the name the file is meant to get, for messages.
    bool startDraft(Place, const std::string& name, Draft&, std::string& error);
    // Gives the written draft, its descriptor closed, its name or, where a file holds that name
    // (one the demo did not write, or one this run wrote), the name with "-2", "-3", ... before
    // the extension; `written` is the name given. A draft that cannot be placed is removed.
    bool place(Draft&, const std::string& name, std::string& written, std::string& error);
    // The names place() has tried so far, taken or not: a name's copies are tried from the
    // number after its last one, so that N files of one name cost N tries, not N^2 / 2.
    size_t namesTried() const { return m_namesTried; }
    // Removes a draft that is not to be placed, closing its descriptor if still open.
    void discard(Draft&);

    // A whole file written by draft: a text in text/, or one of the demo's own files (charsets.txt)
    // at the top of the folder. `written` is the name given, as place() gives it.
    bool writeText(const std::string& name, const std::string& bytes, std::string& written,
                   std::string& error);
    bool writeFile(const std::string& name, const std::string& bytes, std::string& written,
                   std::string& error);

private:
    struct Removal; // how the removal of the earlier output goes

    int holdFolder(int how, std::string& error);
    bool writeWhole(Place, const std::string& name, const std::string& bytes, std::string& written,
                    std::string& error);
    // Opens text/, made first when `make` says so; without it a missing text/ is left to the
    // first text.
    void openTextFolder(bool make);
    // Removes text/ again when this run made it and placed no text in it.
    void removeTextFolderIfUnused();
    bool readManifest(std::vector<ListedFile>& entries, timespec& listWritten, std::string& error);
    bool startManifest(bool leftoverListed, std::string& error);
    void removeListedFile(const ListedFile&, Removal&);
    bool finishManifest(const std::vector<ListedFile>& entries, std::string& error);
    bool record(const ListedFile&, std::string& error);
    bool writeEntry(const std::string& entry, std::string& error);
    // The descriptor of the place's folder; -1 when text/ could not be had.
    int folderOf(Place) const;
    // A path as messages show it: the folder's as given, and the entry's.
    std::string shown(const std::string& entry) const;
    std::string shown(Place, const std::string& name) const;

    std::string m_path;
    std::string m_realPath;
    int m_folder = -1;
    int m_text = -1;
    // False when text/ is missing, a link or not a folder: nothing there is ours.
    bool m_textIsOurs = true;
    bool m_madeTextFolder = false; // by this run, for its first text
    bool m_textPlaced = false;     // a text of this run is in text/
    std::string m_textProblem;
    std::string m_textReason; // the system's, when text/ could not be opened
    int m_manifest = -1;
    bool m_manifestFailed = false; // a failed write may have cut an entry short: nothing follows
    std::set<std::string> m_listed;
    std::vector<std::string> m_untoldTemporaries;
    // The next copy number to try for each name placed, "text/" before a text's.
    std::map<std::string, int> m_nextCopy;
    size_t m_namesTried = 0;
};

} // namespace Demo
