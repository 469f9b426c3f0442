#pragma once

#include "ui/message/message_attachments.h"

#include <QWidget>

#include <algorithm>

// True once every picture tile under root shows its picture: they are decoded off the UI thread,
// so a picture of a screen waits for them.
inline bool picturesShown(const QWidget *root) {
    const auto previews = root->findChildren<FilePreview *>();
    return std::all_of(previews.begin(), previews.end(), [](const FilePreview *p) {
        return !p->showsPicture() || !p->shownPicture().isNull();
    });
}
