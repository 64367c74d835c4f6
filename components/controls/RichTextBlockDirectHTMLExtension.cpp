/*
 * Shows the p elements of an HTML string as plain-text blocks in the text document of the element
 * it is attached to. Both SetHTML overloads end in the member one, which stores the value, emits
 * htmlChanged and then rebuilds the document from Paragraphs. The element is the object's QObject
 * parent, which is where OnHTMLChanged looks up textDocument.
 */
#include "components/controls/RichTextBlockDirectHTMLExtension.h"

#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

RichTextBlockDirectHTMLExtension::RichTextBlockDirectHTMLExtension(QObject* element) : QObject(element) {}

RichTextBlockDirectHTMLExtension* RichTextBlockDirectHTMLExtension::qmlAttachedProperties(QObject* element)
{
    return new RichTextBlockDirectHTMLExtension(element);
}

// Passing true creates the attached object on first use, so an element without one reads as the
// initial int 0.
QVariant RichTextBlockDirectHTMLExtension::GetHTML(QObject* element)
{
    return qobject_cast<RichTextBlockDirectHTMLExtension*>(
               qmlAttachedPropertiesObject<RichTextBlockDirectHTMLExtension>(element, true))
        ->HTML();
}

void RichTextBlockDirectHTMLExtension::SetHTML(QObject* element, const QVariant& html)
{
    qobject_cast<RichTextBlockDirectHTMLExtension*>(
        qmlAttachedPropertiesObject<RichTextBlockDirectHTMLExtension>(element, true))
        ->SetHTML(html);
}

void RichTextBlockDirectHTMLExtension::SetHTML(const QVariant& html)
{
    _html = html;
    emit htmlChanged();
    OnHTMLChanged();
}

QStringList RichTextBlockDirectHTMLExtension::Paragraphs(QString html)
{
    // The dot in the pattern does not match a newline, so line ends go first. No space replaces
    // them: "a\r\nb" becomes "ab".
    html.remove(QStringLiteral("\r\n"));
    html.remove(QLatin1Char('\r'));
    html.remove(QLatin1Char('\n'));
    static const QRegularExpression paragraph(QStringLiteral("<p.*?>(.*?)<\\/p>"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList texts;
    for (auto it = paragraph.globalMatch(html); it.hasNext();)
        texts.append(it.next().captured(1));
    return texts;
}

void RichTextBlockDirectHTMLExtension::OnHTMLChanged()
{
    QObject* element = parent();
    if (!element || _html.metaType() != QMetaType::fromType<QString>())
        return;
    const QString html = _html.toString();
    auto* document = element->property("textDocument").value<QQuickTextDocument*>();
    if (html.isEmpty() || !document || !document->textDocument())
        return;
    QTextDocument* text = document->textDocument();
    text->clear();
    QTextCursor cursor(text);
    bool first = true;
    for (const QString& paragraph : Paragraphs(html)) {
        // A cleared document still has one empty block, which takes the first paragraph.
        if (!first)
            cursor.insertBlock();
        first = false;
        // The separator breaks the line inside the block, where a newline would start another
        // block.
        cursor.insertText(paragraph + QChar(QChar::LineSeparator));
    }
}
