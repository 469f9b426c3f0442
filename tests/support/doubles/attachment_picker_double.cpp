/*
 * Answers picker requests from scripted queues: the answer is taken when the request is made and
 * delivered later through a zero timer tied to the caller's context, so a context destroyed in
 * between gets no answer.
 */
#include "attachment_picker_double.h"

#include <QTimer>

namespace marvik::platform {

void AttachmentPickerDouble::pickImages(QObject *context, PathsHandler onPicked) {
    ++requests;
    const QStringList answer = images.isEmpty() ? QStringList() : images.takeFirst();
    QTimer::singleShot(0, context, [onPicked = std::move(onPicked), answer] { onPicked(answer); });
}

void AttachmentPickerDouble::takePicture(QObject *context, PathHandler onTaken) {
    ++requests;
    const QString answer = pictures.isEmpty() ? QString() : pictures.takeFirst();
    QTimer::singleShot(0, context, [onTaken = std::move(onTaken), answer] { onTaken(answer); });
}

void AttachmentPickerDouble::pickFiles(QObject *context, ChoiceHandler onPicked) {
    ++requests;
    // No value is a cancel here, so a scripted empty list still reaches the handler as a choice.
    const std::optional<QStringList> answer = files.isEmpty() ? std::nullopt : files.takeFirst();
    QTimer::singleShot(0, context, [onPicked = std::move(onPicked), answer] { onPicked(answer); });
}

} // namespace marvik::platform
