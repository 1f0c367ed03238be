// The x86 vector instructions of the row loops: KELVORA_X86_VECTORS is 1
// where the compiler offers them (each loop still asks the processor before
// it takes a set beyond SSE2), 0 elsewhere.
#pragma once

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
#define KELVORA_X86_VECTORS 1
#include <immintrin.h>
#else
#define KELVORA_X86_VECTORS 0
#endif
