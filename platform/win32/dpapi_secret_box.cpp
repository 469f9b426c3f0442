/*
 * Adapts the Qt-free data protection functions to byte arrays: input is passed as a view without
 * copying, and the result is copied out, with failure staying an empty optional.
 */
#include "platform/win32/dpapi_secret_box.h"

#include "platform/win32/dpapi.h"

namespace marvik::platform {

namespace {

std::optional<QByteArray> toBytes(const std::optional<std::string> &value) {
    if (!value)
        return std::nullopt;
    // The explicit length keeps zero bytes inside the binary data.
    return QByteArray(value->data(), qsizetype(value->size()));
}

} // namespace

std::optional<QByteArray> DpapiSecretBox::seal(const QByteArray &plain) {
    return toBytes(dpapiProtect(std::string_view(plain.constData(), size_t(plain.size()))));
}

std::optional<QByteArray> DpapiSecretBox::open(const QByteArray &sealed) {
    return toBytes(dpapiUnprotect(std::string_view(sealed.constData(), size_t(sealed.size()))));
}

} // namespace marvik::platform
