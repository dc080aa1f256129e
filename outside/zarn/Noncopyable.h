#pragma once
// Stand-in: the template library's no-copy base, kept whole.

namespace Zarn {

class Noncopyable {
protected:
    Noncopyable() = default;
    ~Noncopyable() = default;

public:
    Noncopyable(const Noncopyable&) = delete;
    Noncopyable& operator=(const Noncopyable&) = delete;
};

} // namespace Zarn

using Zarn::Noncopyable;
