/*
 * Compares two responses field by field, leaving the header maps, which need a loop of lookups,
 * until last.
 */
#include "core/network/ResourceResponse.h"

namespace Tessaron {

namespace {

bool sameHeaders(const HTTPHeaderMap& a, const HTTPHeaderMap& b) {
    // The loop below only walks a, so without this test a header found only in b would go
    // unnoticed.
    if (a.size() != b.size())
        return false;
    for (const auto& entry : a) {
        auto other = b.find(entry.first);
        if (other == b.end() || other->second != entry.second)
            return false;
    }
    return true;
}

} // namespace

// The null flag is one field among the others here: two null responses differ if a status code was
// set on one.
bool ResourceResponse::compare(const ResourceResponse& a, const ResourceResponse& b) {
    return a.m_isNull == b.m_isNull && a.m_url == b.m_url && a.m_mimeType == b.m_mimeType &&
           a.m_expectedContentLength == b.m_expectedContentLength &&
           a.m_textEncodingName == b.m_textEncodingName &&
           a.m_suggestedFilename == b.m_suggestedFilename &&
           a.m_httpStatusCode == b.m_httpStatusCode && a.m_httpStatusText == b.m_httpStatusText &&
           sameHeaders(a.m_httpHeaderFields, b.m_httpHeaderFields);
}

} // namespace Tessaron
