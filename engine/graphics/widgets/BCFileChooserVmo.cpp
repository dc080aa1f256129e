// The file chooser's names, icon and change notification.
#include "graphics/widgets/FileChooser.h"

namespace Tessaron {

PassRefPtr<FileChooser> FileChooser::create(FileChooserClient* client,
                                            const String& initialFilename) {
    // The new object starts with one reference, which adoptRef hands to the caller without raising
    // the count.
    return adoptRef(new FileChooser(client, initialFilename));
}

FileChooser::FileChooser(FileChooserClient* client, const String& initialFilename)
    : m_client(client), m_icon(chooseIcon(initialFilename)) {
    m_filenames.append(initialFilename);
}

FileChooser::~FileChooser() = default;

void FileChooser::clear() {
    m_filenames.clear();
    m_icon = nullptr;
}

void FileChooser::chooseFile(const String& filename) {
    // The size test matters: with a.txt and b.txt held, choosing a.txt alone is still a change,
    // though the first name matches.
    if (m_filenames.size() == 1 && equal(m_filenames[0], filename))
        return;
    m_filenames.clear();
    m_filenames.append(filename);
    m_icon = chooseIcon(filename);
    changed();
}

void FileChooser::chooseFiles(const Zarn::Vector<String>& filenames) {
    // The comparison is by position, so the same names in another order count as a change.
    if (m_filenames == filenames)
        return;
    m_filenames = filenames;
    m_icon = chooseIcon(filenames);
    // Runs last, so a client that reads the chooser from valueChanged finds the new names and
    // icon.
    changed();
}

void FileChooser::changed() {
    // The client is null once disconnectClient has run; the choice is then still stored, with
    // nobody told.
    if (m_client)
        m_client->valueChanged();
}

PassRefPtr<Icon> FileChooser::chooseIcon(const String& filename) {
    return Icon::createIconForFile(filename);
}

PassRefPtr<Icon> FileChooser::chooseIcon(const Zarn::Vector<String>& filenames) {
    if (filenames.isEmpty())
        return nullptr;
    if (filenames.size() == 1)
        return Icon::createIconForFile(filenames[0]);
    return Icon::createIconForFiles(filenames);
}

} // namespace Tessaron
