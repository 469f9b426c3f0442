#pragma once

#include "core/page.h"

// Reached only through its route: as the Android variant, but its control hangs up.
class SoftphoneCallingPageForIOS : public Page {
    Q_OBJECT
public:
    explicit SoftphoneCallingPageForIOS(QWidget *parent = nullptr);
};
