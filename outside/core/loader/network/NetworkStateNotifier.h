#pragma once
// NetworkStateNotifier (stand-in for the rest of the engine's): whether the machine is on line.
// Nothing watches the network here; the flag is on until the embedder or a test changes it.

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
