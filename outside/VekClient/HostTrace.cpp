#include "HostTrace.h"

#include <cstdio>

bool HostTrace::enabled_ = false;

void HostTrace::Enable(bool enabled) { enabled_ = enabled; }

void HostTrace::Line(std::string_view text) {
    if (!enabled_) return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
