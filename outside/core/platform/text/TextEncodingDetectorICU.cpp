#include "core/platform/text/TextEncodingDetector.h"

#include "core/platform/text/ICUCharsetDetectorWrapper.h"
#include "platform/ThreadGlobalData.h"
#include "platform/text/TextEncoding.h"
#include "zarn/MainThread.h"

#include <unicode/ucsdet.h>

#include <climits>
#include <cstring>
#include <utility>

namespace Tessaron {

namespace {

// The detector's confidence for bytes that are merely valid in an encoding: a short chunk
// gives no stronger signal, so a hint that fits that well is taken over a better-looking
// match.
constexpr int32_t minimumHintConfidence = 10;

// Any even number of bytes is valid UTF-16, so a wide encoding guessed with no more than that
// least confidence says nothing about the text (with a mark or with the zero bytes of ASCII in
// it, the detector is far more confident).
bool isUninformedWideGuess(const char* name, int32_t confidence) {
    return confidence <= minimumHintConfidence &&
           (!std::strncmp(name, "UTF-16", 6) || !std::strncmp(name, "UTF-32", 6));
}

// The detector for one call. On the main thread it is the one kept in the thread-global data,
// taken out of its slot for the call and put back after, so its recognisers are built once;
// that data has no lock, so other threads open and close one of their own.
class CharsetDetector {
public:
    CharsetDetector() : m_keep(isMainThread()) {
        if (m_keep)
            std::swap(m_detector, slot());
        if (!m_detector) {
            UErrorCode status = U_ZERO_ERROR;
            m_detector = ucsdet_open(&status);
            if (U_FAILURE(status))
                m_detector = nullptr;
        }
    }
    ~CharsetDetector() {
        if (!m_detector)
            return;
        // The slot is still empty unless a nested call filled it.
        if (m_keep && !slot())
            slot() = m_detector;
        else
            ucsdet_close(m_detector);
    }
    CharsetDetector(const CharsetDetector&) = delete;
    CharsetDetector& operator=(const CharsetDetector&) = delete;

    UCharsetDetector* get() const { return m_detector; }

private:
    static UCharsetDetector*& slot() {
        return threadGlobalData().cachedCharsetDetectorICU().detector;
    }

    UCharsetDetector* m_detector = nullptr;
    bool m_keep;
};

} // namespace

bool detectTextEncoding(const char* bytes, unsigned length, const char* hintEncodingName,
                        TextEncoding* detectedEncoding) {
    *detectedEncoding = TextEncoding();
    if (!bytes || !length)
        return false;

    CharsetDetector detector;
    if (!detector.get())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    // Markup is left out of the statistics. Set on every call, before the text: a kept detector
    // starts over with each new text but keeps its settings.
    ucsdet_enableInputFilter(detector.get(), true);
    // The detector counts in 32-bit ints; what lies past that limit adds nothing to a guess.
    int32_t countedLength = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
    ucsdet_setText(detector.get(), bytes, countedLength, &status);
    if (U_FAILURE(status))
        return false;
    int32_t matchCount = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &matchCount, &status);
    if (U_FAILURE(status) || !matches)
        return false;

    TextEncoding hint = hintEncodingName ? TextEncoding(hintEncodingName) : TextEncoding();
    TextEncoding best;
    // Matches come best first.
    for (int32_t i = 0; i < matchCount; ++i) {
        status = U_ZERO_ERROR;
        int32_t confidence = ucsdet_getConfidence(matches[i], &status);
        if (U_FAILURE(status))
            continue;
        const char* name = ucsdet_getName(matches[i], &status);
        if (U_FAILURE(status) || !name)
            continue;
        TextEncoding encoding(name);
        if (!encoding.isValid() || isUninformedWideGuess(name, confidence))
            continue;
        if (!best.isValid())
            best = encoding;
        if (!hint.isValid() || confidence < minimumHintConfidence)
            break;
        if (encoding == hint) {
            best = hint;
            break;
        }
    }
    *detectedEncoding = best;
    return best.isValid();
}

} // namespace Tessaron
