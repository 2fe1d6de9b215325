/*
 * Clips each format fragment of the blocks that overlap [from, to) and reports each paragraph
 * separator in that range as a run of its own.
 */
#include "DocumentPieces.h"

#include <algorithm>

#include <QTextBlock>
#include <QTextDocument>

void DocumentPieces::ForEach(const QTextDocument& document, int from, int to, const Visitor& visit) {
    // Starts at the block that holds `from` and stops at the first block that begins at or after
    // `to`.
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The fragment is clipped to [from, to): a fragment at 10 of length 8, with from 12
            // and to 15, gives 12..15.
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start < end) visit(start, end, fragment.charFormat(), false);
        }
        // block.length() counts the separator, so it sits at position + length - 1; the last
        // block's separator is never reported.
        const int paragraphEnd = block.position() + block.length() - 1;
        const bool last = !block.next().isValid();
        if (!last && paragraphEnd >= from && paragraphEnd < to) visit(paragraphEnd, paragraphEnd + 1, block.charFormat(), true);
    }
}
