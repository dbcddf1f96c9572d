#pragma once
// ENGINE_ADDRESS_SANITIZER is 1 where the build runs under AddressSanitizer, whose allocator then
// takes the place of glibc's (GCC and clang say so in different words).
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ADDRESS_SANITIZER 1
#endif
#endif
