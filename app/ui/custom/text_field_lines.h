#pragma once

class QPlainTextEdit;

// The height of a multi-line text field's editor showing lines lines: the editor stacks its lines
// font-height apart (no leading) inside its padding.
int textFieldHeightFor(const QPlainTextEdit *editor, int lines);
// The editor's padding above and below, in pixels, as the field sets it.
inline constexpr char textFieldPaddingProperty[] = "marvikTextFieldPadding";
