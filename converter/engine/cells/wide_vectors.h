// The matchers' hot loops run over plain arrays; on x86-64 those loops are
// also built for AVX2 and the processor's own kind is chosen when the program
// starts. AVX2 alone brings no fused multiply-add and the compiler does not
// reorder floating-point sums, so both builds give the same results.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#define QUIL_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define QUIL_WIDE_VECTORS
#endif
