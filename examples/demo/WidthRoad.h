#pragma once
// The text-width road: runs of text measured with a font on the engine's simple text path
// (the complex path where a run needs shaping) and cut to a width with an ellipsis.

#include <string>
#include <vector>

namespace Demo {

// Cuts are made to this width in pixels.
inline constexpr float cTruncationWidth = 240;

struct TextSample {
    std::string label;
    std::string utf8;
};

struct MeasuredRun {
    std::string label;
    std::string utf8;
    bool simplePath = true;
    float width = 0;
    // Faces other than the font's first that the run needed (fallback families, system face).
    size_t fallbackFaces = 0;
    std::string rightTruncated;
    std::string centerTruncated;
};

// A few runs in the scripts the demo font covers, and some it does not.
std::vector<TextSample> sampleRuns();
// The first line of a text that has something on it, without the spaces, tabs and CR at its
// ends, at most maxCharacters characters.
std::string firstLine(const std::string& utf8, size_t maxCharacters);

// Measures with the demo font: the families "fixed", "greek" and "cyrillic" at 16 pixels
// (8-pixel cells), then the system face.
MeasuredRun measureRun(const TextSample&);
// The table of measured runs, as the demo prints it.
void printWidthRoad(const std::vector<MeasuredRun>&);

} // namespace Demo
