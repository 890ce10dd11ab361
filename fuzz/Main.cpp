// The libFuzzer entry of one target; ZB_FUZZ_TARGET names its function.
#include <cstddef>
#include <cstdint>

#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::ZB_FUZZ_TARGET(data, size); }
