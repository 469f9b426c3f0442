#pragma once

#include "core/widgets/navigator.h"

#include <QString>

#include <functional>

// Every dialog of the version checks and the updater is shown from here, on the window's navigator.

// The intro's offer: "업데이트" alone when forced, else "다음에 하기" and "업데이트"; neither Back
// nor a click outside closes it.
DialogHandle showVersionUpdatePopup(const QString &message, bool isForce, std::function<void()> onUpdate,
                                    std::function<void()> onLater);

// "업데이트" of the intro's offer: the download updater with its progress page.
void startInstallerUpdate();

// The title bar's update icon: offers the installed updater program.
DialogHandle showInstalledUpdaterPopup();

// The updater's fallback: sends the user to the download address in the browser.
DialogHandle showUpdatingErrorDialog(const QString &downloadUrl);
