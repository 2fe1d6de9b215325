#include "FrameDecoder.h"

#include "WireFrame.h"

FrameDecoder::Result FrameDecoder::Feed(const char* data, std::size_t size,
                                        const std::function<void(std::string frame)>& onFrame) {
    pending_.append(data, size);
    std::size_t start = 0;
    Result result = Result::Ok;
    while (pending_.size() - start >= WireFrame::kLinkBytes) {
        const std::size_t body = WireFrame::BodyLength(pending_.data() + start);
        if (body < 2) {
            result = Result::Malformed;
            break;
        }
        if (body > WireFrame::kMaxBody) {
            result = Result::TooLarge;
            break;
        }
        const std::size_t whole = WireFrame::kLinkBytes + body;
        if (pending_.size() - start < whole) break;
        onFrame(pending_.substr(start, whole));
        start += whole;
    }
    if (result == Result::Ok) {
        pending_.erase(0, start);
    } else {
        pending_.clear();
    }
    return result;
}
