#pragma once
// What every fuzz target defines: libFuzzer's entry points. The same sources link either with
// libFuzzer (clang, -fsanitize=fuzzer) or with ReplayMain.cpp, which feeds saved inputs through them.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
