#pragma once
// The attached property HTML of a read-only TextEdit: each "<p ...>...</p>" of the text becomes
// one paragraph of plain text followed by a line break. Inner tags and character references
// are shown as written: the text never goes through a rich-text parser (which would fetch
// the addresses of <img> elements). An empty text, or a value that is not a text, leaves the
// paragraphs in place.
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class RichTextBlockDirectHTMLExtension : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("RichTextBlockDirectHTMLExtension only has an attached property.")
    QML_ATTACHED(RichTextBlockDirectHTMLExtension)
    Q_PROPERTY(QVariant html READ HTML WRITE SetHTML NOTIFY htmlChanged)

public:
    explicit RichTextBlockDirectHTMLExtension(QObject* element = nullptr);

    static RichTextBlockDirectHTMLExtension* qmlAttachedProperties(QObject* element);
    static QVariant GetHTML(QObject* element);
    static void SetHTML(QObject* element, const QVariant& html);
    // The paragraphs' texts of an HTML text.
    static QStringList Paragraphs(QString html);

    QVariant HTML() const { return _html; }
    void SetHTML(const QVariant& html);

signals:
    void htmlChanged();

private:
    void OnHTMLChanged();

    QVariant _html = 0;
};
