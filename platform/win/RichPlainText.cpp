/*
 * Builds plain text from the pieces DocumentPieces walks: each paragraph end becomes
 * `paragraphEnd`, each picture character its stored code, and other characters are copied as they
 * are, so a run of three pictures gives the code three times.
 */
#include "RichPlainText.h"

#include <QTextDocument>

#include "DocumentPieces.h"
#include "RichEditFormat.h"

QString RichPlainText::Between(const QTextDocument& document, int from, int to, const QString& paragraphEnd) {
    QString text;
    DocumentPieces::ForEach(document, from, to, [&](int start, int end, const QTextCharFormat& format, bool isEnd) {
        if (isEnd)
            text += paragraphEnd;
        else if (format.isImageFormat())
            text += format.stringProperty(RichEditFormat::kPictureCode).repeated(end - start);
        else
            for (int i = start; i < end; ++i) text += document.characterAt(i);
    });
    return text;
}
