#pragma once
// Character and paragraph formats of the rich edit, between their Windows
// records and the formats of a Qt text document. Sizes and indents are in
// twips (1440 an inch), shown at 96 dots an inch.
#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include "WinDefs.h"

class RichEditFormat {
public:
    // Properties the rich edit keeps in Qt formats.
    static constexpr int kPictureCode = QTextFormat::UserProperty + 1;
    static constexpr int kPlainColour = QTextFormat::UserProperty + 2;
    static constexpr int kPlainUnderline = QTextFormat::UserProperty + 3;
    static constexpr int kAutomaticLink = QTextFormat::UserProperty + 4;

    // What the record's mask names, as a format to merge; links are applied
    // separately (RichEditLinks), since they keep the colour they cover.
    static QTextCharFormat ToQt(const CHARFORMAT2W& format);
    // Every part of the record, from the format and the control's font.
    static CHARFORMAT2W FromQt(const QTextCharFormat& format, const QFont& controlFont);

    static void Apply(const PARAFORMAT2& format, QTextBlockFormat& block);
    static PARAFORMAT2 FromQt(const QTextBlockFormat& block);

    static qreal TwipsToPixels(LONG twips) { return twips / 15.0; }
    static LONG PixelsToTwips(qreal pixels);
};
