// What the server sends, as a byte stream into the link's frame decoder: the
// first byte picks the size of the chunks the rest arrives in, so frames come
// whole, split anywhere or several in one chunk.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FrameDecoder.h"
#include "WireFrame.h"

namespace {

constexpr std::size_t kLargestChunk = 64;

// A frame handed on is whole: its header and the body its length announced.
void CheckFrame(const std::string& frame) {
    if (frame.size() < WireFrame::kHeaderBytes) std::abort();
    if (frame.size() != WireFrame::kLinkBytes + WireFrame::BodyLength(frame.data())) std::abort();
    if (WireFrame::Payload(frame).size() != frame.size() - WireFrame::kHeaderBytes) std::abort();
    static_cast<void>(WireFrame::Code(frame));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t chunk = 1 + data[0] % kLargestChunk;
    const char* stream = reinterpret_cast<const char*>(data) + 1;
    const std::size_t streamSize = size - 1;
    FrameDecoder decoder;
    std::size_t handedOn = 0;
    for (std::size_t at = 0; at < streamSize; at += chunk) {
        const std::size_t take = std::min(chunk, streamSize - at);
        const FrameDecoder::Result result = decoder.Feed(stream + at, take, [&handedOn](std::string frame) {
            CheckFrame(frame);
            handedOn += frame.size();
        });
        if (result != FrameDecoder::Result::Ok) break;
    }
    // Frames are cut from the stream, never made up.
    if (handedOn > streamSize) std::abort();
    return 0;
}
