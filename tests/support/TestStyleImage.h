#pragma once
// A style image for tests: its identity is any pointer the test gives, and a process-wide count
// of live objects shows whether copies and deletions release what they hold.

#include "document/style/CSSValue.h"
#include "document/style/StyleImage.h"

namespace Tessaron::Test {

class TestStyleImage final : public StyleImage {
public:
    static PassRefPtr<TestStyleImage> create(const void* identity) {
        return adoptRef(new TestStyleImage(identity));
    }
    static int& liveCount() {
        static int count = 0;
        return count;
    }

    ~TestStyleImage() override { --liveCount(); }

    PassRefPtr<CSSValue> cssValue() override { return nullptr; }
    IntSize imageSize(const RenderObject*, float) const override { return {}; }
    bool imageHasRelativeWidth() const override { return false; }
    bool imageHasRelativeHeight() const override { return false; }
    bool usesImageContainerSize() const override { return false; }
    void setImageContainerSize(const IntSize&) override {}
    void addClient(RenderObject*) override {}
    void removeClient(RenderObject*) override {}
    Image* image(RenderObject*, const IntSize&) const override { return nullptr; }
    WrappedImagePtr data() const override { return m_identity; }

private:
    explicit TestStyleImage(const void* identity) : m_identity(identity) { ++liveCount(); }

    const void* m_identity;
};

} // namespace Tessaron::Test
