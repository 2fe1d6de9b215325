#pragma once
// Walks the runs of equal character format of a Qt text document between two
// positions, with each paragraph end as a run of its own.
#include <functional>

#include <QTextCharFormat>

class QTextDocument;

class DocumentPieces {
public:
    // start and end are document positions; a paragraph end is one position.
    using Visitor = std::function<void(int start, int end, const QTextCharFormat& format, bool paragraphEnd)>;
    static void ForEach(const QTextDocument& document, int from, int to, const Visitor& visit);
};
