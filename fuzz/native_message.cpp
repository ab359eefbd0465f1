// A native result message: the method name up to the first newline, the "|"-separated text after.
#include "framework/services/native_message_receiver.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLogs();
    const std::string_view input = fuzz::Text(data, size);
    const std::size_t newline = input.find('\n');
    const std::string_view method = input.substr(0, newline);
    const std::string_view text =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    static Tavrin::NativeMessageReceiver receiver;
    receiver.ReceiveNativeMessage(method, text);
    return 0;
}
