#include "CData.h"

#include <algorithm>
#include <cstring>

#include "CDataImpl.h"

namespace {

// Copies text into a caller's buffer of `size` bytes, always ending it with NUL.
void CopyText(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

std::string TextOrEmpty(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

CData::CData() : impl_(std::make_unique<CDataImpl>()) {}

CData::~CData() = default;

void CData::SetUserId(int userId) { impl_->userId = userId; }

int CData::GetUserId() const { return impl_->userId; }

void CData::SetPwd(const char* storedPassword) { impl_->password = TextOrEmpty(storedPassword); }

void CData::GetPwd(char* buffer, int size) const { CopyText(impl_->password, buffer, size); }

void CData::SetPorxy(int type, const char* host, int port, const char* user, const char* password) {
    impl_->proxy = CDataImpl::Proxy{type, TextOrEmpty(host), port, TextOrEmpty(user), TextOrEmpty(password)};
}

void CData::GetPorxy(int& type, int& port, char* host, char* user, char* password, int size) const {
    type = impl_->proxy.type;
    port = impl_->proxy.port;
    CopyText(impl_->proxy.host, host, size);
    CopyText(impl_->proxy.user, user, size);
    CopyText(impl_->proxy.password, password, size);
}

void CData::SetLastError3(std::uint32_t code) { impl_->lastError3 = code; }

std::uint32_t CData::GetLastError3() const { return impl_->lastError3; }

void CData::SetNotifyWindow(HWND window) { impl_->notifyWindow = window; }

void CData::SetLinkLostHandler(std::function<void()> onLinkLost) { impl_->onLinkLost = std::move(onLinkLost); }

void CData::EnableReconnect(std::function<void(ReconnectEvent)> onEvent) { impl_->onReconnect = std::move(onEvent); }

bool CData::Connect(const std::string& host, std::uint16_t port) { return impl_->Connect(host, port); }

void CData::Disconnect() { impl_->Disconnect(); }

void CData::Leave(int withinMs) { impl_->Leave(withinMs); }

bool CData::IsConnected() const { return impl_->IsConnected(); }

bool CData::Send(short code, const char* payload, short length) {
    if (length < 0 || (!payload && length > 0)) return false;
    return impl_->Send(code, std::string_view(payload ? payload : "", static_cast<std::size_t>(length)));
}

int CData::LookRecv(char* buffer, int size) const { return impl_->CopyOldest(buffer, size, false); }

int CData::PendingLength() const { return impl_->OldestLength(); }

std::time_t CData::PendingArrival() const { return impl_->OldestArrival(); }

int CData::Recv(char* buffer, int size) { return impl_->CopyOldest(buffer, size, true); }

void CData::QueueReceived(const char* frame, int length) {
    if (!frame || length <= 0) return;
    impl_->Queue(std::string(frame, static_cast<std::size_t>(length)));
}
