#pragma once
// A whole file's bytes, for tests and benchmarks reading fixtures and corpus files. A file that
// cannot be read gives an empty result; callers that need it fail on that with their own
// message (which corpus to fetch).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

template <typename Container = std::string>
Container readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Container(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
