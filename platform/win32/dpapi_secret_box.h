#pragma once

#include "platform/secret_box.h"

namespace marvik::platform {

// Windows data protection bound to the signed-in user; needs no key file.
class DpapiSecretBox : public SecretBox {
public:
    std::optional<QByteArray> seal(const QByteArray &plain) override;
    std::optional<QByteArray> open(const QByteArray &sealed) override;
};

} // namespace marvik::platform
