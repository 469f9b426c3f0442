/*
 * Turns a line count into an editor height from the real line pitch plus the padding property.
 */
#include "ui/custom/text_field_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

int textFieldHeightFor(const QPlainTextEdit *editor, int lines) {
    const int padding = editor->property(textFieldPaddingProperty).toInt();
    // The pitch the editor's own layout stacks its lines at.
    const QTextBlock first = editor->document()->firstBlock();
    // Called for its effect: it makes the layout lay out the block, so that lineAt(0) below can
    // exist.
    editor->document()->documentLayout()->blockBoundingRect(first);
    const double line = first.layout() && first.layout()->lineCount() > 0
                            ? first.layout()->lineAt(0).height()
                            : QFontMetricsF(editor->font()).height();
    // Rounding up before adding the padding keeps the last line whole: 3 lines of 17.5 give 52.5,
    // so 53, and a padding of 16 makes 69.
    return int(std::ceil(lines * line)) + padding;
}
