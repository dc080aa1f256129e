#pragma once
// Stand-in: the on-line flag, on until the embedder or a test turns it off; nothing watches.
// Whether the machine is on line, as the notifier would tell.

namespace Tessaron {

class NetworkStateNotifier {
public:
    bool onLine() const { return m_isOnLine; }
    void setOnLine(bool onLine) { m_isOnLine = onLine; }

private:
    bool m_isOnLine = true;
};

// The one notifier of the process; main thread only.
NetworkStateNotifier& networkStateNotifier();

} // namespace Tessaron
