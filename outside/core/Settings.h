#pragma once
// Settings (stand-in for the rest of the engine's): a page's preferences record, which its
// frames share. Holds only the preferences the units ask about; none yet.

namespace Tessaron {

class Settings {};

} // namespace Tessaron
