#pragma once
// Stand-in: the DOM exception codes the units use, with their numbers.
// DOM exception codes. Tree and attribute operations take an `ExceptionCode&`, leave it 0 on
// success and set one of these on failure; the failing operation returns null or false.

namespace Tessaron {

using ExceptionCode = int;

enum ExceptionCodeValue : int {
    INDEX_SIZE_ERR = 1,
    HIERARCHY_REQUEST_ERR = 3,
    WRONG_DOCUMENT_ERR = 4,
    INVALID_CHARACTER_ERR = 5,
    NO_MODIFICATION_ALLOWED_ERR = 7,
    NOT_FOUND_ERR = 8,
    NOT_SUPPORTED_ERR = 9,
    INUSE_ATTRIBUTE_ERR = 10,
    NAMESPACE_ERR = 14,
    TYPE_MISMATCH_ERR = 17,
    // Event dispatch of an event with no type.
    UNSPECIFIED_EVENT_TYPE_ERR = 100,
};

} // namespace Tessaron
