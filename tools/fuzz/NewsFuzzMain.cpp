// libFuzzer entry: every input goes through the news screen's readers and the clip decoder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/fuzz/NewsFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mirelo::test::FuzzNewsInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
