#pragma once
// Stand-in: the statistical encoding guess over ICU's charset detector; it needs only TextEncoding.
// Guesses the encoding of bytes from their statistics, for documents that declare none (the text
// resource decoder falls back on it). The main thread keeps its detector open between calls in
// the thread-global data (ICUCharsetDetectorWrapper); other threads open one per call.

namespace Tessaron {

class TextEncoding;

// True with the detected encoding when the detector recognises the bytes as an encoding the
// registry knows. A hint (an encoding name, or null) wins whenever the bytes fit it with at
// least the least confidence that still means "these bytes are valid in it"; otherwise the best
// match wins. False, with the invalid encoding, when nothing fits.
bool detectTextEncoding(const char* bytes, unsigned length, const char* hintEncodingName,
                        TextEncoding* detectedEncoding);

} // namespace Tessaron
