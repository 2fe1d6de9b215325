/*
 * Marks text ranges of a Qt document as links or as plain text, finds the link run around a
 * position, and turns web and mail addresses into automatic links. Marking works on pieces of
 * uniformly formatted text and skips pictures. Making a link saves the text's own colour and
 * underline in format properties and shows it blue and underlined; making it plain restores them.
 * DetectAddresses first clears the automatic links in each block it visits, then marks the
 * pattern's matches anew, so links marked with automatic set to false stay.
 */
#include "RichEditLinks.h"

#include <vector>

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "Colour.h"
#include "DocumentPieces.h"
#include "RichEditFormat.h"

namespace {

constexpr COLORREF kLinkColour = RGB(0, 0, 255);

struct Piece {
    int start;
    int end;
    QTextCharFormat format;
};

std::vector<Piece> TextPieces(const QTextDocument& document, int from, int to) {
    std::vector<Piece> pieces;
    // Pieces flagged isEnd and image characters are left out, so pictures keep their own format.
    DocumentPieces::ForEach(document, from, to, [&](int start, int end, const QTextCharFormat& format, bool isEnd) {
        if (!isEnd && !format.isImageFormat()) pieces.push_back({start, end, format});
    });
    return pieces;
}

void MakeLink(QTextCharFormat& format, bool automatic) {
    // Only a colour the text set itself is saved. Without one, MakePlain later clears the
    // foreground instead.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        format.setProperty(RichEditFormat::kPlainColour, format.foreground().color());
    format.setProperty(RichEditFormat::kPlainUnderline, format.fontUnderline());
    format.setProperty(RichEditFormat::kAutomaticLink, automatic);
    format.setAnchor(true);
    format.setForeground(Colour::ToQt(kLinkColour));
    format.setFontUnderline(true);
}

void MakePlain(QTextCharFormat& format) {
    if (format.hasProperty(RichEditFormat::kPlainColour))
        format.setForeground(format.colorProperty(RichEditFormat::kPlainColour));
    else
        format.clearForeground();
    format.setFontUnderline(format.boolProperty(RichEditFormat::kPlainUnderline));
    // The saved properties are removed as well, so plain text carries no link state into a later
    // FromQt.
    for (int property : {RichEditFormat::kPlainColour, RichEditFormat::kPlainUnderline, RichEditFormat::kAutomaticLink})
        format.clearProperty(property);
    format.setAnchor(false);
}

const QRegularExpression& AddressPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:https?://|ftp://|mailto:|www\.)[^\s<>"\x{FFFC}]*[^\s<>"\x{FFFC}.,;:!?')\]])"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

}  // namespace

void RichEditLinks::Restyle(QTextCharFormat& format, bool link, bool automatic) {
    // Text already in the wanted state is left untouched, so a link's saved plain colour is never
    // overwritten with the link blue.
    if (format.isAnchor() == link) return;
    if (link)
        MakeLink(format, automatic);
    else
        MakePlain(format);
}

void RichEditLinks::Mark(QTextDocument& document, int from, int to, bool link, bool automatic) {
    for (Piece& piece : TextPieces(document, from, to)) {
        if (piece.format.isAnchor() == link) continue;
        Restyle(piece.format, link, automatic);
        QTextCursor cursor(&document);
        cursor.setPosition(piece.start);
        cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
        // setCharFormat replaces the whole format rather than merging it, so the properties
        // Restyle cleared really disappear. Positions stay valid because a format change never
        // alters the text's length.
        cursor.setCharFormat(piece.format);
    }
}

std::optional<CHARRANGE> RichEditLinks::Around(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    std::optional<CHARRANGE> run;
    // cpMax is exclusive: a run from 10 to 15 holds positions 10 through 14.
    const auto holdsPosition = [&] { return run && run->cpMin <= position && run->cpMax > position; };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position();
        const int end = start + fragment.length();
        // A non-link fragment ends the current run. If that run held the position it is the
        // answer; otherwise a new run may start after it.
        if (!fragment.charFormat().isAnchor()) {
            if (holdsPosition()) return run;
            run.reset();
            continue;
        }
        // Neighbouring link fragments with different formats join into one run, because only cpMax
        // moves once a run has started.
        if (!run) run = CHARRANGE{start, end};
        run->cpMax = end;
    }
    return holdsPosition() ? run : std::nullopt;
}

void RichEditLinks::DetectAddresses(QTextDocument& document, int from, int to) {
    // The walk ends at the block that holds `to`. Each block is handled whole, even when `from` or
    // `to` falls inside it.
    const QTextBlock last = document.findBlock(to);
    for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
        const int base = block.position();
        // The `- 1` leaves out the block separator.
        for (const Piece& piece : TextPieces(document, base, base + block.length() - 1))
            if (piece.format.boolProperty(RichEditFormat::kAutomaticLink)) Mark(document, piece.start, piece.end, false, true);
        // Match offsets are positions in the block's text, and adding `base` turns them into
        // document positions.
        auto matches = AddressPattern().globalMatch(block.text());
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            Mark(document, base + static_cast<int>(match.capturedStart()), base + static_cast<int>(match.capturedEnd()), true,
                 true);
        }
        if (block == last) break;
    }
}
