#pragma once
// FileChooser: the model behind a file-upload control, holding the chosen paths and their icon
// and telling its client when the choice changes.

#include "core/graphics/widgets/Icon.h"
#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class FileChooserClient {
public:
    // Called after the chosen names changed.
    virtual void valueChanged() = 0;
    virtual bool allowsMultipleFiles() = 0;
    virtual ~FileChooserClient() = default;
};

class FileChooser : public RefCounted<FileChooser>, public Zarn::FastAllocBase {
public:
    // Holds the one initial name, even an empty one.
    static PassRefPtr<FileChooser> create(FileChooserClient*, const String& initialFilename);
    ~FileChooser();

    FileChooserClient* client() const { return m_client; }
    // The owner clears the client when it goes before the chooser.
    void disconnectClient() { m_client = nullptr; }

    const Zarn::Vector<String>& filenames() const { return m_filenames; }
    Icon* icon() const { return m_icon.get(); }

    // Empties the names and drops the icon without telling the client.
    void clear();
    // Each changes the names and the icon and tells the client, unless the names are the ones
    // held already.
    void chooseFile(const String& filename);
    void chooseFiles(const Zarn::Vector<String>& filenames);

    static PassRefPtr<Icon> chooseIcon(const String& filename);
    // Null for no names.
    static PassRefPtr<Icon> chooseIcon(const Zarn::Vector<String>& filenames);

private:
    FileChooser(FileChooserClient*, const String& initialFilename);

    void changed();

    FileChooserClient* m_client;
    Zarn::Vector<String> m_filenames;
    RefPtr<Icon> m_icon;
};

} // namespace Tessaron
