#pragma once

#include <QLineEdit>
#include <QMargins>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include <functional>

class CustomIconButton;

// What Enter does: submit the field, or (multi-line fields) start a new line.
enum class TextInputAction { Done, Newline };

// The one-line (or few-line) text input of the screens. A field created hiding its text (a password
// field) keeps that memory for life: it drops Korean letters and "|" from whatever is typed or
// pasted, shown or hidden, and carries the eye button that shows and hides the text.
class CustomTextField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool enabled = true;
        Qt::InputMethodHints keyboardType = Qt::ImhNone;
        int maxLength = -1; // no limit; no counter is ever shown
        int maxLines = 1;   // -1: no limit
        bool obsecureText = false;
        std::function<void(const QString &)> onSubmitted{};
        TextInputAction textInputAction = TextInputAction::Done;
        // Phone-number inputs: every character other than 0-9, typed or pasted, is dropped.
        bool digitsOnly = false;
    };

    CustomTextField(const QString &hintText, const QMarginsF &contentPadding, double fontSize,
                    const Options &options, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    bool createdHidden() const { return m_createdHidden; }
    bool isTextHidden() const { return m_hidden; }
    // The eye button's action: flips between hidden and shown.
    void toggleHidden();
    QWidget *editor() const; // the QLineEdit or QPlainTextEdit that takes the focus
    CustomIconButton *eyeButton() const { return m_eye; }

    // Korean consonants, vowels and syllables, and "|" (it stands inside the class).
    static QString filterPassword(const QString &text);
    // Only the digits 0-9 of text.
    static QString filterDigits(const QString &text);

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFilters();
    QString filtered(const QString &text) const;
    void fitLines();

    bool m_createdHidden;
    bool m_hidden;
    Options m_options;
    double m_fontSize;
    class AccentLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    CustomIconButton *m_eye = nullptr;
    bool m_filtering = false;
};
