#pragma once
// The colours the application asks of its window's title bar. The desktop draws the title
// bar itself, so they are kept (and offered to QML) rather than applied.
#include <QColor>
#include <QObject>

class TitleBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor BackgroundColor READ BackgroundColor WRITE SetBackgroundColor NOTIFY ColorsChanged)
    Q_PROPERTY(QColor ForegroundColor READ ForegroundColor WRITE SetForegroundColor NOTIFY ColorsChanged)
    Q_PROPERTY(QColor ButtonBackgroundColor READ ButtonBackgroundColor WRITE SetButtonBackgroundColor NOTIFY
                   ColorsChanged)
    Q_PROPERTY(QColor ButtonForegroundColor READ ButtonForegroundColor WRITE SetButtonForegroundColor NOTIFY
                   ColorsChanged)
public:
    using QObject::QObject;

    QColor BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const QColor& color) { Set(_backgroundColor, color); }
    QColor ForegroundColor() const { return _foregroundColor; }
    void SetForegroundColor(const QColor& color) { Set(_foregroundColor, color); }
    QColor ButtonBackgroundColor() const { return _buttonBackgroundColor; }
    void SetButtonBackgroundColor(const QColor& color) { Set(_buttonBackgroundColor, color); }
    QColor ButtonForegroundColor() const { return _buttonForegroundColor; }
    void SetButtonForegroundColor(const QColor& color) { Set(_buttonForegroundColor, color); }

signals:
    void ColorsChanged();

private:
    void Set(QColor& field, const QColor& color)
    {
        field = color;
        emit ColorsChanged();
    }

    QColor _backgroundColor;
    QColor _foregroundColor;
    QColor _buttonBackgroundColor;
    QColor _buttonForegroundColor;
};
