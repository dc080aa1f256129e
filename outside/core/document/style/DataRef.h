#pragma once
// Stand-in: the shared-record reference with copy on access; kept whole.
// DataRef: a style's reference on a shared record. Reading goes through the shared record;
// access() first gives the style its own copy when others hold the record too, so a record
// reachable from two styles is never changed in place.

#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

template <typename T> class DataRef {
public:
    DataRef() = default;
    DataRef(PassRefPtr<T> data) : m_data(data) {}

    const T* get() const { return m_data.get(); }
    const T* operator->() const { return m_data.get(); }
    const T& operator*() const { return *m_data; }
    explicit operator bool() const { return m_data.get(); }

    T* access() {
        if (!m_data->hasOneRef())
            m_data = m_data->copy();
        return m_data.get();
    }

    void init() { m_data = T::create(); }
    void clear() { m_data.clear(); }

    // The same record, or both present and equal; one present and one absent differ.
    bool operator==(const DataRef& o) const {
        return m_data == o.m_data || (m_data && o.m_data && *m_data == *o.m_data);
    }
    bool operator!=(const DataRef& o) const { return !(*this == o); }

private:
    RefPtr<T> m_data;
};

} // namespace Tessaron
