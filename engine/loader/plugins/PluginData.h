#pragma once
// PluginData: the plugin records of one page, with every plugin's MIME records flattened into
// one list for lookups by MIME type. PluginInfo and MimeClassInfo are the plain records pages
// and scripts read.

#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Page;
struct PluginInfo;

struct MimeClassInfo : Zarn::FastAllocBase {
    String type;
    String desc;
    // The type's file extensions joined with ","; null when it has none.
    String suffixes;
    PluginInfo* plugin = nullptr; // not owned
};

struct PluginInfo : Zarn::FastAllocBase {
    String name;
    String file;
    String desc;
    // Owned by the PluginData that holds this record.
    Zarn::Vector<MimeClassInfo*> mimes;
};

class PluginData : public RefCounted<PluginData>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<PluginData> create(const Page* page) {
        return adoptRef(new PluginData(page));
    }
    ~PluginData();

    const Zarn::Vector<PluginInfo*>& plugins() const { return m_plugins; }
    const Zarn::Vector<MimeClassInfo*>& mimes() const { return m_mimes; }
    const Page* page() const { return m_page; }

    // MIME types compare exactly, with case.
    bool supportsMimeType(const String& mimeType) const;
    // The plugin of the first record of that type; null when there is none.
    String pluginNameForMimeType(const String& mimeType) const;

private:
    explicit PluginData(const Page*);
    // The port's step that fills the plugin list.
    void initPlugins();

    Zarn::Vector<PluginInfo*> m_plugins;
    Zarn::Vector<MimeClassInfo*> m_mimes;
    const Page* m_page;
};

} // namespace Tessaron
