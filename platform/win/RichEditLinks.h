#pragma once
// Links of the rich edit: runs of text with CFE_LINK, shown blue and
// underlined, which keep the colour and underline of the text they cover so
// that it comes back when the run stops being a link.
#include <optional>

#include "WinDefs.h"

class QTextCharFormat;
class QTextDocument;

class RichEditLinks {
public:
    // `automatic` marks links that address detection made, which the next
    // detection may take back.
    // Gives one format the look of a link, or takes it back.
    static void Restyle(QTextCharFormat& format, bool link, bool automatic);
    static void Mark(QTextDocument& document, int from, int to, bool link, bool automatic);
    // The link run around the character at `position`; none on plain text.
    static std::optional<CHARRANGE> Around(const QTextDocument& document, int position);
    // Detects addresses afresh in the paragraphs that [from, to] touches.
    static void DetectAddresses(QTextDocument& document, int from, int to);
};
