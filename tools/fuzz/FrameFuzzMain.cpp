// libFuzzer entry: every input goes through the parsers a /db frame and a REST request meet.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/fuzz/FrameFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mirelo::test::FuzzFrameInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
