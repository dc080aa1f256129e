# Base64 encoding and decoding beside OpenSSL's EVP_EncodeBlock and EVP_DecodeBlock.
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
velmora_bench(base64
    LIBS velmora-engine PkgConfig::LIBCRYPTO
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Base64Bench.cpp)
