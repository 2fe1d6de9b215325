/*
 * Splits the description text into a version, items and a run target, and judges it against the
 * installed version. Parse records how far the text matched in hasList_ and listIsValid_. Check
 * turns those flags into a verdict before it compares versions.
 */
#include "UpdateDescription.h"

#include "DottedVersion.h"

namespace {

UpdateItem ItemOf(std::string_view text) {
    UpdateItem item;
    // The "^" is sought from the second character on; without one the item
    // has no address, and its download fails.
    const std::size_t caret = text.size() > 1 ? text.find('^', 1) : std::string_view::npos;
    if (caret == std::string_view::npos) return item;
    item.fileUrl = text.substr(0, caret);
    item.subfolder = text.substr(caret + 1);
    const std::size_t slash = item.fileUrl.rfind('/');
    const std::string name = slash == std::string::npos ? item.fileUrl : item.fileUrl.substr(slash + 1);
    item.relativePath = item.subfolder.empty() ? name : item.subfolder + "\\" + name;
    return item;
}

}  // namespace

UpdateDescription UpdateDescription::Parse(std::string_view text) {
    UpdateDescription description;
    const std::size_t at = text.find('@');
    // Text without "@", such as the "Error" that HttpGetText returns, has no list and so yields
    // Failure. The same holds when "@" comes first.
    if (at == std::string_view::npos || at == 0) return description;
    description.hasList_ = true;
    const std::string_view list = text.substr(0, at);
    description.runTarget_ = text.substr(at + 1);
    // The run target is kept even when the list is refused.
    if (list.front() != '#') return description;
    description.listIsValid_ = true;
    const std::size_t versionEnd = list.find('#', 1);
    if (versionEnd == std::string_view::npos) return description;
    description.version_ = list.substr(1, versionEnd - 1);
    // Items lie between two "#"; what follows the last one is none.
    for (std::size_t start = versionEnd + 1, end; (end = list.find('#', start)) != std::string_view::npos;
         start = end + 1)
        description.items_.push_back(ItemOf(list.substr(start, end - start)));
    return description;
}

UpdateDescription::Verdict UpdateDescription::Check(std::string_view installedVersion) const {
    if (!hasList_) return Verdict::Failure;
    if (!listIsValid_) return Verdict::NetworkTrouble;
    const auto remote = sys::DottedVersion::Parse(version_);
    const auto installed = sys::DottedVersion::Parse(installedVersion.empty() ? "0" : installedVersion);
    // Only a strictly newer remote version downloads: 2.1 against an installed 2.1 is UpToDate.
    return remote && installed && *remote > *installed ? Verdict::Download : Verdict::UpToDate;
}
