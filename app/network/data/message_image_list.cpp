/*
 * Builds the table for one attachment, with its four keys all optional.
 */
#include "network/data/message_image_list.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(MessageImageList) {
    // fileSize is an optional number, so a missing size stays distinct from a size of 0. Code
    // reading it has to check for a value first.
    static const auto table = std::move(Schema<MessageImageList>("MessageImageList")
                                            .optional("filePath", &MessageImageList::filePath)
                                            .optional("fileName", &MessageImageList::fileName)
                                            .optional("fileSize", &MessageImageList::fileSize)
                                            .optional("fileExtension", &MessageImageList::fileExtension));
    return table;
}

} // namespace marvik::data
