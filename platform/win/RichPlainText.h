#pragma once
// The plain text of a rich edit's document: each picture gives back the code
// it was inserted with, each paragraph end the text the caller asks for.
#include <QString>

class QTextDocument;

class RichPlainText {
public:
    static QString Between(const QTextDocument& document, int from, int to, const QString& paragraphEnd);
};
